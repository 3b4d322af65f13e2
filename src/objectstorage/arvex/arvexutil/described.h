#pragma once
// A record reached through a base class (an operation's input, a request's output), which names
// its own type to the value utilities (type.h).

namespace objectstorage::arvexutil {

class Type;

class Described {
 public:
  virtual ~Described() = default;
  virtual const Type& DescribedType() const = 0;
};

}  // namespace objectstorage::arvexutil
