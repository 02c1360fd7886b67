// The short lists of scene objects: a vector with its first element inline, checked against
// std::vector with an element type that counts itself, so that leaks and double destructions show.
#include "engine/core/SmallVector.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using eng::SmallVector;

// Counts the live instances; a moved-from one holds -1 so that stale reads show up as wrong values.
struct Counted {
    // Must equal the number of elements held by all lists. A leak leaves it too high, and a double
    // destruction too low.
    static inline int live = 0;
    int value = 0;
    Counted() { ++live; }
    explicit Counted(int v) : value(v) { ++live; }
    Counted(const Counted& o) : value(o.value) { ++live; }
    Counted(Counted&& o) noexcept : value(o.value) {
        o.value = -1;
        // The moved-from object still counts as live, since its destructor will run and subtract
        // it later.
        ++live;
    }
    Counted& operator=(const Counted&) = default;
    Counted& operator=(Counted&& o) noexcept {
        value = o.value;
        o.value = -1;
        return *this;
    }
    ~Counted() { --live; }
    bool operator==(const Counted& o) const { return value == o.value; }
};

// Reads through references and copies just the numbers, so taking a snapshot leaves the live count
// unchanged.
std::vector<int> Values(const SmallVector<Counted>& v) {
    std::vector<int> out;
    for (const Counted& c : v)
        out.push_back(c.value);
    return out;
}

// Applies the same edits to the list and to a plain vector of ints and compares them after each
// step. The fixed seed repeats the same sequence on each run, so a reported step can be
// reproduced. The inner block destroys the list before the final count.
TEST(SmallVector, FollowsStdVectorThroughRandomEditsWithoutLeaking) {
    {
        std::mt19937 rng(7);
        SmallVector<Counted> list;
        std::vector<int> model;
        for (int step = 0; step < 4000; ++step) {
            switch (rng() % 8) {
            case 0:
            case 1:
            case 2:
                list.emplace_back(step);
                model.push_back(step);
                break;
            case 3:
                if (!model.empty()) {
                    const size_t at = rng() % model.size();
                    list.erase(list.begin() + at);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                }
                break;
            case 4: {
                // Gives 0 to 3, so the list both shrinks and grows, crossing the border between
                // the inline element and separate storage. New elements are default-built with
                // value 0, matching the model.
                const size_t n = rng() % 4;
                list.resize(n);
                model.resize(n, 0);
                break;
            }
            case 5: {
                // The copy lives until the end of this case, so its elements are gone again before
                // the live count is checked.
                SmallVector<Counted> copy(list);
                ASSERT_EQ(Values(copy), model);
                list = std::move(copy);
                EXPECT_TRUE(copy.empty()); // NOLINT(bugprone-use-after-move): what a move leaves
                break;
            }
            case 6: {
                // Starts with two elements so that assignment has to replace existing ones.
                // Assigning back must leave the list equal to the model.
                SmallVector<Counted> other{Counted(1), Counted(2)};
                other = list;
                list = other;
                break;
            }
            default:
                // Clearing happens in about 1 of 128 steps (1/8 times 1/16), which lets the list
                // grow long in between.
                if (rng() % 16 == 0) {
                    list.clear();
                    model.clear();
                }
            }
            ASSERT_EQ(Values(list), model) << "step " << step;
            ASSERT_EQ(Counted::live, static_cast<int>(model.size())) << "step " << step;
        }
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(SmallVector, ASingleElementLivesInsideTheVector) {
    SmallVector<int*> list;
    int a = 0, b = 0;
    list.push_back(&a);
    const auto* self = reinterpret_cast<const unsigned char*>(&list);
    const auto* item = reinterpret_cast<const unsigned char*>(list.data());
    // The element's address must fall within the bytes of the vector object itself.
    EXPECT_TRUE(item >= self && item < self + sizeof list) << "one element needs no storage of its own";
    list.push_back(&b);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[1], &b);

    SmallVector<int*> moved(std::move(list));
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved.back(), &b);
    EXPECT_TRUE(list.empty()); // NOLINT(bugprone-use-after-move): what a move leaves
}

TEST(SmallVector, AppendingOneOfItsOwnElementsWhileFullCopiesItBeforeGrowing) {
    SmallVector<std::shared_ptr<int>> list;
    list.push_back(std::make_shared<int>(5));
    // The argument refers to an element of the list. If growing moved that element away before the
    // copy was taken, the new entry would be a null pointer, which the loop below checks for.
    list.push_back(list.front()); // the inline element moves out while the vector grows
    list.push_back(list.back());
    ASSERT_EQ(list.size(), 3u);
    for (const auto& p : list) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(*p, 5);
    }
    // One owner per element: a higher count would mean that a copy was left behind in the old
    // storage.
    EXPECT_EQ(list.front().use_count(), 3);
}

TEST(SmallVector, AskingForMoreThanItCanHoldThrowsAndKeepsTheList) {
    int a = 0, b = 0;
    SmallVector<int*> list{&a, &b};
    // The middle value overflows when turned into bytes: with 8-byte pointers it is 2^61, and
    // times 8 that wraps to 0. A check made after the multiplication would miss it.
    for (const size_t n : {size_t{1} << 32, std::numeric_limits<size_t>::max() / sizeof(int*) + 1,
                           std::numeric_limits<size_t>::max()})
        EXPECT_THROW(list.reserve(n), std::length_error) << n;
    EXPECT_EQ(list, (SmallVector<int*>{&a, &b}));
}

TEST(SmallVector, EraseByValueRemovesEveryMatch) {
    int a = 0, b = 0;
    // The two matches side by side at the end catch a loop that steps past the element moved into
    // an erased place.
    SmallVector<int*> list{&a, &b, &a, &a};
    EXPECT_EQ(erase(list, &a), 3u);
    EXPECT_EQ(list, (SmallVector<int*>{&b}));
    // With no match left, the call returns 0 and the remaining element stays.
    EXPECT_EQ(erase(list, &a), 0u);
    EXPECT_EQ(list.size(), 1u);
}

} // namespace
