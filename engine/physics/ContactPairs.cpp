/*
 * Maintains a graph of touching volumes as doubly linked lists threaded through pooled nodes. Add
 * puts a node at the front of two lists, Find locates it from either volume, and Remove and
 * RemoveAll hand it to Unlink, which gives its index back for Add to reuse. Links are indices
 * rather than pointers, since growing the pool can move the nodes.
 */
#include "engine/physics/ContactPairs.h"

#include <algorithm>

namespace eng {

uint32_t ContactPairs::Find(uint32_t a, uint32_t b) const {
    if (!Any(a) || !Any(b)) return kNone;
    // Both lists are walked in step, so the search ends within the shorter one: a floor may touch
    // thousands of volumes that each touch only it.
    uint32_t na = _head[a], nb = _head[b];
    while (na != kNone && nb != kNone) {
        const Node& x = _nodes[na];
        const int sx = SideOf(x, a);
        if (x.end[1 - sx] == b) return na;
        const Node& y = _nodes[nb];
        const int sy = SideOf(y, b);
        if (y.end[1 - sy] == a) return nb;
        na = x.next[sx];
        nb = y.next[sy];
    }
    return kNone;
}

bool ContactPairs::Has(uint32_t a, uint32_t b) const {
    return Find(a, b) != kNone;
}

// The caller must rule out an existing pair first: a second node for the same pair would survive
// one Remove.
void ContactPairs::Add(uint32_t a, uint32_t b) {
    const uint32_t top = std::max(a, b);
    if (_head.size() <= top) _head.resize(static_cast<size_t>(top) + 1, kNone);
    uint32_t n;
    if (!_freeNodes.empty()) {
        n = _freeNodes.back();
        _freeNodes.pop_back();
    } else {
        n = static_cast<uint32_t>(_nodes.size());
        _nodes.emplace_back();
    }
    Node& node = _nodes[n];
    node.end[0] = a;
    node.end[1] = b;
    for (int s = 0; s < 2; ++s) {
        const uint32_t volume = node.end[s];
        const uint32_t first = _head[volume];
        node.prev[s] = kNone;
        node.next[s] = first;
        // The old first node may hold this volume on its other side, so its side is looked up, not
        // taken as s.
        if (first != kNone) _nodes[first].prev[SideOf(_nodes[first], volume)] = n;
        _head[volume] = n;
    }
    ++_count;
}

void ContactPairs::Unlink(uint32_t n) {
    const Node& node = _nodes[n];
    for (int s = 0; s < 2; ++s) {
        const uint32_t volume = node.end[s];
        const uint32_t prev = node.prev[s], next = node.next[s];
        if (prev == kNone) {
            _head[volume] = next;
        } else {
            _nodes[prev].next[SideOf(_nodes[prev], volume)] = next;
        }
        if (next != kNone) _nodes[next].prev[SideOf(_nodes[next], volume)] = prev;
    }
    _freeNodes.push_back(n);
    --_count;
}

bool ContactPairs::Remove(uint32_t a, uint32_t b) {
    const uint32_t n = Find(a, b);
    if (n == kNone) return false;
    Unlink(n);
    return true;
}

void ContactPairs::RemoveAll(uint32_t a) {
    // Unlink moves the head on to the next node, so the loop ends with the list empty.
    while (Any(a))
        Unlink(_head[a]);
}

} // namespace eng
