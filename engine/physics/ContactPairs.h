// The contacts in progress of a physics world: unordered pairs of volume indices, each volume
// with the list of its partners. Pairs live in one pool of nodes linked into both of their
// volumes' lists, so beginning and ending a contact allocates nothing once the pool has grown,
// and a volume's pairs are found without searching the others. A volume costs four bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class ContactPairs {
public:
    /// Whether volumes `a` and `b` are paired.
    bool Has(uint32_t a, uint32_t b) const;
    /// Pairs `a` and `b` (two different volumes, not yet paired).
    void Add(uint32_t a, uint32_t b);
    /// Unpairs `a` and `b`; false when they were not paired.
    bool Remove(uint32_t a, uint32_t b);
    /// Unpairs `a` from everything.
    void RemoveAll(uint32_t a);
    /// Whether `a` has any partner.
    bool Any(uint32_t a) const { return a < _head.size() && _head[a] != kNone; }

    /// Calls `visit(partner)` for each partner of `a`; `visit` may unpair `a` and that partner,
    /// and no other pair.
    template <class F> void ForEachPartner(uint32_t a, F&& visit);

    /// Number of pairs.
    size_t Count() const { return _count; }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    // A pair, linked into the list of each of its two volumes: side s belongs to volume end[s].
    struct Node {
        uint32_t end[2];
        uint32_t next[2];
        uint32_t prev[2];
    };
    static int SideOf(const Node& n, uint32_t volume) { return n.end[0] == volume ? 0 : 1; }
    uint32_t Find(uint32_t a, uint32_t b) const;
    void Unlink(uint32_t node);

    std::vector<Node> _nodes;
    std::vector<uint32_t> _freeNodes;
    std::vector<uint32_t> _head; ///< per volume: its first node, or kNone
    size_t _count = 0;
};

template <class F> void ContactPairs::ForEachPartner(uint32_t a, F&& visit) {
    if (!Any(a)) return;
    for (uint32_t n = _head[a]; n != kNone;) {
        const Node& node = _nodes[n];
        const int side = SideOf(node, a);
        const uint32_t next = node.next[side]; // read first: visiting may free this node
        visit(node.end[1 - side]);
        n = next;
    }
}

} // namespace eng
