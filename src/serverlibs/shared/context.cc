/*
 * Finds a value by walking from a context through its parents, matching key type and text
 * together. The shared root carries no value, so a search that passes it yields null.
 */
#include "serverlibs/shared/context.h"

#include "base/memory/no_destructor.h"

namespace serverlibs::shared {

ContextPtr Context::Background() {
  static const base::NoDestructor<ContextPtr> background(new Context());
  return *background;
}

const std::any* Context::Find(std::type_index keyType, const std::string& keyText) const {
  for (const Context* c = this; c != nullptr; c = c->parent_.get()) {
    if (c->hasValue_ && c->keyType_ == keyType && c->keyText_ == keyText) return &c->value_;
  }
  return nullptr;
}

}  // namespace serverlibs::shared
