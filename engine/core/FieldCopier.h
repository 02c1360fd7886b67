// Copies the designer fields of one behaviour onto another of the same type, remapping
// references to objects inside a copied hierarchy.
#pragma once

#include <functional>

namespace eng {

class Behaviour;
class Object;

/// Maps an object of the original hierarchy to its copy; nullptr for objects outside it.
using ObjectRemap = std::function<Object*(const Object*)>;

/// Copies every declared field of `from` onto `to` (same type); references to objects that
/// `remap` knows point to the copies, all other references are kept. The copies must already
/// carry their behaviours, in the same order as the originals.
void CopyFields(Behaviour& from, Behaviour& to, const ObjectRemap& remap);

} // namespace eng
