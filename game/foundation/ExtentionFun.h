// Small helpers used across the game: text formatting through one shared 50-character builder,
// colour and hexadecimal conversions, rich-text colour and icon tags, time-span patterns, page
// counts and the split of bright colours into bytes and exposure.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/foundation/Color32.h"
#include "game/foundation/CompositeFormat.h"
#include "game/foundation/TextBuilder.h"

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Camera;
}

namespace game {

class ExtentionFun {
public:
    ExtentionFun() = delete;

    /// Sprite numbers of the icon sheet used in rich text.
    enum class IconIndex : std::int32_t {
        幸福 = 0,
        金币 = 1,
        秒表 = 2,
        订单 = 3,
        呆笑 = 4,
        高兴 = 5,
        笑哭 = 6,
        假笑 = 7,
        高兴2 = 8,
        尬笑 = 9,
        难受 = 10,
        调皮 = 11,
        金币2 = 12,
        苦笑 = 13,
        笑脸 = 14,
        难过 = 15,
    };

    /// Time-span patterns handed out by `GetTimerFormat`.
    enum class TimerType : std::int32_t {
        t_c = 0,
        t_g = 1,
        t_G = 2,
        t_hh_mm_ss = 3,
        t_hh_mm = 4,
        t_m_min = 5,
        t_s_second = 6,
        t_mm_ss = 7,
        None = 8,
    };

    // ---- Text, colour and numbers ----

    /// `format` with "{0}".."{3}" replaced by the arguments, built in the shared 50-character
    /// builder. Never throws: "***" without a builder, "EEEE" on any error (also past 50 characters).
    template <typename... Args> static std::string FormatEx(std::string_view format, const Args&... args) {
        static_assert(sizeof...(Args) >= 1 && sizeof...(Args) <= 4, "FormatEx takes one to four arguments");
        const FormatArg list[] = {FormatArg(args)...};
        return FormatExList(format, list);
    }

    /// `content` wrapped in a rich-text colour tag. Throws std::out_of_range past 50 characters.
    static std::string ColorFormat(std::string_view content, const eng::Color& color);

    /// Eight upper-case hexadecimal digits RRGGBBAA; channels are rounded halves to even and
    /// limited to 0..255, so the text always reads back with `HexToColor`.
    static std::string ColorToHex(const eng::Color& color);

    /// The colour of "RRGGBB" or "RRGGBBAA" (any "0x" and "#" removed first; alpha 255 unless given).
    /// Throws std::out_of_range for fewer than 6 characters, std::invalid_argument for non-hex digits.
    static eng::Color HexToColor(std::string_view hex);

    /// `content` as a pattern whose "{0}" becomes the sprite tag of `iconName`.
    /// Throws std::invalid_argument for a malformed pattern.
    static std::string IconFormat(std::string_view content, IconIndex iconName);
    /// `content` as a pattern whose "{0}" becomes the sprite tag of icon number `iconIndex`.
    static std::string IconFormat(std::string_view content, std::int32_t iconIndex);

    /// The time-span pattern of `timerType`; the empty text for values outside the enumeration.
    static std::string GetTimerFormat(TimerType timerType);

    /// Whether `str` is present and has at least one character.
    static bool IsNotNullOrEmpty(const char* str) { return str != nullptr && *str != '\0'; }
    static bool IsNotNullOrEmpty(std::string_view str) { return !str.empty(); }

    /// The decimal integer in `str` (blanks around it and a sign allowed). Throws
    /// std::invalid_argument when it is not one, std::out_of_range beyond 32 bits.
    static std::int32_t ToInt(std::string_view str);

    /// The decimal number in `str`, or 0 when it is not one.
    static float ToFloat(std::string_view str);

    /// Writes nothing (kept for call sites of the old console helper).
    template <typename Behaviour> static void printC(const Behaviour&, std::string_view) {}
    template <typename Behaviour> static void printC(const Behaviour&, std::string_view, const eng::Color&) {}
    /// Writes nothing.
    static void CLog(std::string_view, std::string_view) {}
    static void CLog(std::string_view, const eng::Color&, std::string_view) {}

    /// Pages of `onceCount` items needed for `total` items (truncating division, plus one for a
    /// remainder). Throws std::invalid_argument when `onceCount` is 0, std::out_of_range when the
    /// quotient does not fit (INT32_MIN / -1).
    static std::int32_t PageCount(std::int32_t total, std::int32_t onceCount);

    /// Splits a colour whose channels may exceed 1 into bytes and an exposure in stops.
    static void DecomposeHdrColor(const eng::Color& linearColorHdr, Color32& baseLinearColor,
                                  float& exposure);

    /// `self` - `target`, component by component.
    static eng::Vec3 Sub(const eng::Vec3& self, const eng::Vec3& target) { return self - target; }

    /// (1, 1, 1).
    static const eng::Vec3& One();

    // ---- Scene and camera operations ----
    // Reset, ClearAllChild and GetScaleFromRender (ExtentionFunScene.cpp); the other scene and
    // camera helpers follow below.

    /// Local position zero, no local rotation, local scale one.
    static void Reset(eng::Transform& trans);

    /// Destroys every direct child of `trans` at the end of the frame. Only the children present
    /// now are affected: a child added later in the same frame (a new model) stays.
    static void ClearAllChild(eng::Transform& trans);

    /// The largest horizontal extent (x or z) of the world boxes of the renderers on `go` and below
    /// it (skinned renderers first, plain ones when there are none; active objects only), never
    /// less than 1, as a uniform scale; `y` receives the highest top of those boxes (-infinity
    /// without renderers). (1, 1, 1) for a missing object or one without renderers.
    static eng::Vec3 GetScaleFromRender(const eng::Object* go, float& y);

    // Scene and camera operations (ExtentionFunSceneOps.cpp).

    /// An animator's clips as far as the helpers below need them: names and lengths in seconds,
    /// in the controller's order.
    struct AnimatorClips {
        struct Clip {
            std::string name;
            float length = 0.0f; ///< seconds
        };
        std::vector<Clip> animationClips;
    };

    /// The state of a navigation agent that `IsArriveDestination` reads.
    struct NavAgentState {
        bool enabled = true;
        bool pathPending = false;
        float remainingDistance = 0.0f;
        float stoppingDistance = 0.0f;
        bool hasPath = false;
        eng::Vec3 velocity{0.0f};
    };

    /// The camera of the object tagged "UICamera" (cached until that camera is destroyed), or nullptr.
    static eng::Camera* UICamera();
    /// The world point of `targetCamera` at the screen position where `UICamera` sees `UIPos`, at
    /// depth -100. Throws std::runtime_error when there is no interface camera.
    static eng::Vec3 GetUI2WorldPosition(const eng::Vec3& UIPos, const eng::Camera& targetCamera);
    /// The world point of `UICamera` at the screen position where the main camera sees `objPos`, at
    /// depth 10. Throws std::runtime_error when either camera is missing.
    static eng::Vec3 GetUI2WorldPositionToUICamera(const eng::Vec3& objPos);
    /// Flips the object's own active flag.
    static void SwitchActive(eng::Object& obj) { obj.SetActive(!obj.activeSelf()); }
    /// The component T of the descendant at the "/"-separated path `transName` (nullptr when that
    /// object has none). Throws std::invalid_argument naming `transName` when there is no such object.
    template <typename T> static T* Find(const eng::Transform& trans, std::string_view transName) {
        eng::Transform* found = trans.Find(transName);
        if (!found)
            throw std::invalid_argument("transName: no descendant \"" + std::string(transName) + "\"");
        return found->object().GetComponent<T>();
    }
    /// The nearest ancestor of `trans` (itself not included) named `parentName`. Throws
    /// std::invalid_argument "当前<name>对象无<parentName>父物体" when there is none.
    static eng::Transform& FindOfParent(const eng::Transform& trans, std::string_view parentName);
    /// The first of `transform` and its ancestors whose object carries `tag`, or nullptr.
    static eng::Transform* RootParent(eng::Transform& transform, std::string_view tag);
    /// The component T of the first of `transform` and its ancestors that has one, or nullptr.
    template <typename T> static T* RootParent(const eng::Transform& transform) {
        for (const eng::Transform* t = &transform; t; t = t->parent())
            if (T* c = t->object().GetComponent<T>()) return c;
        return nullptr;
    }
    /// Appends every component T on `transform` and below it (inactive objects included), depth
    /// first in child order, a node's own before its children's.
    template <typename T>
    static void GetAllComponents(const eng::Transform& transform, std::vector<T*>& list) {
        transform.object().GetComponents(list);
        for (eng::Transform* c : transform.children())
            GetAllComponents(*c, list);
    }
    /// Seconds of the first clip named `clipName`; 0 when none matches or `animator` is null.
    static float GetAnimatorClipLength(const AnimatorClips* animator, std::string_view clipName);
    /// Whether the agent is enabled, has its path, is within its stopping distance and, with a
    /// path, stands still.
    static bool IsArriveDestination(const NavAgentState& agent);
    /// Hands `obj` back to the object pool (`MonoPool::Push`).
    static void Push(eng::Object* obj);

private:
    friend struct ExtentionFunTestAccess;

    static std::string FormatExList(std::string_view format, std::span<const FormatArg> args);
    /// The running runtime's shared builder, made at its first use (empty only if someone took it
    /// away); with no runtime running, `spare`, given a builder of its own for this one call.
    static std::unique_ptr<TextBuilder>& SharedBuilder(std::unique_ptr<TextBuilder>& spare);

    static constexpr std::string_view TAG = "CLOG";
    static constexpr std::string_view colorToHexFormat = "{0:X2}{1:X2}{2:X2}{3:X2}";
    static constexpr std::string_view stringColorFormat = "<color=#{0}>{1}</color>";
    static constexpr size_t kBuilderLength = 50;
    /// The builder the text operations share, kept by the runtime.
    struct SharedText {
        std::unique_ptr<TextBuilder> builder = std::make_unique<TextBuilder>(kBuilderLength);
    };
    static constexpr std::uint8_t k_MaxByteForOverexposedColor = 191;
};

} // namespace game
