#pragma once
// Values as indented text, the text form of output records:
//
//   {
//     Contents: [{
//         Key: "a"
//       },{
//         Key: "b"
//       }],
//     Name: "bucket"
//   }
//
// Records list their public fields that are set (null references, lists and maps left out) in
// declaration order; lists of more than three elements take a line each; maps are written in
// ascending order of their keys so that the text is reproducible. Texts are quoted, times in their
// full text, byte blocks as "<binary> len N", readers as "buffer(0x...)".
#include <string>

#include "objectstorage/arvex/arvexutil/type.h"

namespace objectstorage::arvexutil {

void prettify(Place v, int indent, std::string& buf);

std::string Prettify(Place v);
template <class T>
std::string Prettify(const T& value) {
  return Prettify(PlaceOf(const_cast<T&>(value)));
}

}  // namespace objectstorage::arvexutil
