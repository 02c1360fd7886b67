/*
 * Checks that a camera's conversions between world and screen agree with one another, with its
 * matrices and with values worked out by hand. One set of tests runs over six cameras, perspective
 * and orthographic, and the rest build a camera and test one rule at a time. Screen points are
 * pixels counted from the lower left, with the depth along the camera's forward axis as z. The
 * screen size comes from the camera itself, from a Screen service or from a default, and that
 * choice feeds the viewport rectangle, the projection and the rays. The last test makes sure a
 * projection kept from an earlier call never outlives a change to its inputs.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/Screen.h"
#include "engine/core/Runtime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using eng::Camera;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

// The tolerance grows with the expected value but never drops below that for 1: at 1e-4, an
// expected 1920 may be off by 0.192, while 0.5 or 0 may be off by 0.0001.
void ExpectNear(const Vec3& actual, const Vec3& expected, float relative, const std::string& what) {
    for (int i = 0; i < 3; ++i) {
        const float tolerance = relative * std::max(1.0f, std::fabs(expected[i]));
        EXPECT_NEAR(actual[i], expected[i], tolerance) << what << " component " << i;
    }
}

// The angles in euler are degrees. rect is x, y, width and height as fractions of the screen, so
// (0.25, 0.1, 0.5, 0.6) on 1280 by 720 is the area from pixel (320, 72), 640 wide and 432 high.
struct CameraCase {
    const char* name;
    bool orthographic;
    float fovOrSize; ///< field of view in degrees, or the orthographic half height
    Vec3 position;
    Vec3 euler;
    Vec4 rect;
    int width, height;
};

class CameraProjectionTest : public ::testing::TestWithParam<CameraCase> {
protected:
    // Builds the camera of the current case in a fresh runtime before each test. It gets a screen
    // size of its own, so no Screen service is needed.
    void SetUp() override {
        const CameraCase& c = GetParam();
        auto& o = rt.scene().Create("Cam");
        o.transform().SetPosition(c.position);
        o.transform().SetEulerAngles(c.euler);
        cam = &o.AddComponent<Camera>();
        cam->SetOrthographic(c.orthographic);
        if (c.orthographic)
            cam->SetOrthographicSize(c.fovOrSize);
        else
            cam->SetFieldOfView(c.fovOrSize);
        // The planes must enclose the depths 0.5 to 250 used by PointsInFront, because the matrix
        // test expects those points inside the clip range.
        cam->SetClipPlanes(0.1f, 500.0f);
        cam->SetRect(c.rect);
        cam->SetScreenSize(c.width, c.height);
    }

    // Points spread in front of the camera, at several depths and off the view axis.
    std::vector<Vec3> PointsInFront() const {
        // Gives 4 * 3 * 3 = 36 points. The sideways steps grow with depth, so each keeps its
        // direction from the camera: at depth 40, sx 0.45 lies 0.45 * 40 * 0.5 = 9 units to the
        // right. Some fall outside the picture in the narrower views, and the conversions must
        // hold for them as well.
        std::vector<Vec3> out;
        const auto& t = cam->object().transform();
        for (float depth : {0.5f, 3.0f, 40.0f, 250.0f})
            for (float sx : {-0.7f, 0.0f, 0.45f})
                for (float sy : {-0.3f, 0.0f, 0.6f})
                    out.push_back(t.position() + t.forward() * depth + t.right() * (sx * depth * 0.5f) +
                                  t.up() * (sy * depth * 0.4f));
        return out;
    }

    eng::Runtime rt;
    // Points at a component of an object in rt's scene, so it is valid only while rt lives.
    Camera* cam = nullptr;
};

TEST_P(CameraProjectionTest, WorldToScreenToWorldRoundTrips) {
    const auto& t = cam->object().transform();
    for (const Vec3& p : PointsInFront()) {
        const Vec3 s = cam->WorldToScreenPoint(p);
        // The z of a screen point is the distance along forward, not the straight line to the
        // point, so points off the axis at one depth share the same z.
        EXPECT_NEAR(s.z, glm::dot(p - t.position(), t.forward()), 1e-4f * std::max(1.0f, std::fabs(s.z)));
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-4f, "round trip");
    }
}

TEST_P(CameraProjectionTest, ScreenPositionsAgreeWithTheViewProjectionMatrix) {
    const Vec4 px = cam->pixelRect();
    const eng::Mat4 vp = cam->viewProjectionMatrix();
    for (const Vec3& p : PointsInFront()) {
        const Vec4 clip = vp * Vec4(p, 1.0f);
        // The division by w brings a perspective point into the -1 to 1 range; in an orthographic
        // view w is 1 and changes nothing.
        const Vec3 ndc = Vec3(clip) / clip.w;
        const Vec3 s = cam->WorldToScreenPoint(p);
        // The matrix path rounds more (float products far from the origin); a hundredth of a pixel.
        const float tolerance = 1e-2f;
        // Maps -1 to 1 onto the viewport in pixels: -1 is its left edge px.x, 0 its middle and 1
        // its right edge px.x + px.z. The y below works the same way, with no flip, since screen y
        // counts upwards.
        EXPECT_NEAR(s.x, px.x + (ndc.x * 0.5f + 0.5f) * px.z, tolerance);
        EXPECT_NEAR(s.y, px.y + (ndc.y * 0.5f + 0.5f) * px.w, tolerance);
        // Everything between the clip planes lands inside the clip depth range.
        EXPECT_GE(ndc.z, -1.0f - 1e-4f);
        EXPECT_LE(ndc.z, 1.0f + 1e-4f);
    }
}

TEST_P(CameraProjectionTest, RayThroughTheViewportCentreLooksForward) {
    const Vec4 px = cam->pixelRect();
    const auto& t = cam->object().transform();
    const eng::Ray ray = cam->ScreenPointToRay(Vec2(px.x + px.z * 0.5f, px.y + px.w * 0.5f));
    ExpectNear(ray.direction, t.forward(), 1e-5f, "direction");
    // A ray starts on the near plane, not at the camera's position, and this holds for both
    // projections.
    ExpectNear(ray.origin, t.position() + t.forward() * cam->nearClipPlane(), 1e-4f, "origin");
}

TEST_P(CameraProjectionTest, RaysPassThroughTheScreenPointAtEveryDepth) {
    // The pixels are the same for every camera, so some lie outside the smaller screens, such as y
    // 1500 on a height of 600. A ray must be right there too.
    for (const Vec2 s : {Vec2(3.0f, 7.0f), Vec2(400.0f, 120.0f), Vec2(911.0f, 1500.0f)}) {
        const eng::Ray ray = cam->ScreenPointToRay(s);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        const Vec3 far = cam->ScreenToWorldPoint(Vec3(s, 60.0f));
        // The distance along the ray at which it comes closest to the point. If the ray's position
        // there equals the point, the point lies on the ray; this relies on the direction having
        // length 1.
        const float along = glm::dot(far - ray.origin, ray.direction);
        ExpectNear(ray.At(along), far, 1e-4f, "point on ray");
    }
}

TEST_P(CameraProjectionTest, PointsBehindTheCameraHaveNegativeDepth) {
    const auto& t = cam->object().transform();
    for (float d : {0.2f, 5.0f, 80.0f}) {
        // The shift to the right must not change the depth, which counts only the part along
        // forward.
        const Vec3 behind = t.position() - t.forward() * d + t.right() * 1.5f;
        EXPECT_NEAR(cam->WorldToScreenPoint(behind).z, -d, 1e-4f * d);
    }
    // A negative depth is accepted on the way back too (used to place points behind the camera).
    const Vec3 back = cam->ScreenToWorldPoint(Vec3(100.0f, 200.0f, -100.0f));
    EXPECT_NEAR(glm::dot(back - t.position(), t.forward()), -100.0f, 1e-2f);
    ExpectNear(cam->WorldToScreenPoint(back), Vec3(100.0f, 200.0f, -100.0f), 1e-4f, "behind round trip");
}

// The third value is read according to the flag before it: 60 is a field of view in degrees in the
// first case, 5 a half height in the fourth. The function at the end turns each name into part of
// the test's name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraProjectionTest,
    ::testing::Values(
        CameraCase{"PerspectiveAtOrigin", false, 60.0f, Vec3(0.0f), Vec3(0.0f), Vec4(0, 0, 1, 1), 1920, 1080},
        CameraCase{"PerspectiveTurnedPortrait", false, 45.0f, Vec3(3, 12, -20), Vec3(30, 25, 0),
                   Vec4(0, 0, 1, 1), 1080, 2340},
        CameraCase{"PerspectiveRolledInViewport", false, 90.0f, Vec3(-5, 2, 7), Vec3(-10, 200, 15),
                   Vec4(0.25f, 0.1f, 0.5f, 0.6f), 1280, 720},
        CameraCase{"OrthographicAtOrigin", true, 5.0f, Vec3(0.0f), Vec3(0.0f), Vec4(0, 0, 1, 1), 800, 600},
        CameraCase{"OrthographicTopDown", true, 12.5f, Vec3(10, 50, 10), Vec3(90, 45, 0), Vec4(0, 0, 1, 1),
                   1080, 1920},
        CameraCase{"OrthographicInViewport", true, 0.75f, Vec3(1, 1, 1), Vec3(5, 300, 40),
                   Vec4(0.6f, 0.5f, 0.4f, 0.5f), 1000, 1000}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return std::string(info.param.name); });

class CameraTest : public ::testing::Test {
protected:
    // Each call adds another object to the same scene, so a test can hold several cameras. The
    // reference stays good as long as rt keeps the object.
    Camera& MakeCamera(const Vec3& position = Vec3(0.0f), const Vec3& euler = Vec3(0.0f)) {
        auto& o = rt.scene().Create("Cam");
        o.transform().SetPosition(position);
        o.transform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
    eng::Runtime rt;
};

TEST_F(CameraTest, ScreenAxesPointRightAndUpAndTheCameraLooksAlongItsObjectsZ) {
    Camera& cam = MakeCamera();
    cam.SetScreenSize(1000, 500);
    const Vec3 centre = cam.WorldToScreenPoint(Vec3(0, 0, 10));
    // Half of 1000 by 500, with the depth of 10 passed through as z.
    ExpectNear(centre, Vec3(500, 250, 10), 1e-5f, "centre");
    EXPECT_GT(cam.WorldToScreenPoint(Vec3(1, 0, 10)).x, 500.0f); // +x is screen right
    EXPECT_GT(cam.WorldToScreenPoint(Vec3(0, 1, 10)).y, 250.0f); // +y is screen up
    EXPECT_LT(cam.WorldToScreenPoint(Vec3(0, 0, -10)).z, 0.0f);  // -z is behind
    // The vertical field of view spans the screen height: the top edge at 30 degrees up.
    EXPECT_NEAR(cam.WorldToScreenPoint(Vec3(0, std::tan(30.0f * eng::kDegToRad) * 10.0f, 10)).y, 500.0f,
                1e-3f);

    // Turned by a yaw of 90 degrees it looks along +x.
    cam.transform().SetEulerAngles(Vec3(0, 90, 0));
    // After the turn, the point at x = 10 lies on the view axis at depth 10, so it lands where (0,
    // 0, 10) did before.
    ExpectNear(cam.WorldToScreenPoint(Vec3(10, 0, 0)), Vec3(500, 250, 10), 1e-4f, "yawed");
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera& cam = MakeCamera();
    cam.SetOrthographic(true);
    cam.SetOrthographicSize(4.0f);
    cam.SetScreenSize(600, 300);
    // With a half height of 4 and an aspect of 600 / 300 = 2, the half width is 8. So y = 4 meets
    // the top edge at 300 and x = -8 the left edge at 0. The depths 50 and 1 differ to show that
    // distance does not scale the picture.
    EXPECT_NEAR(cam.WorldToScreenPoint(Vec3(0, 4, 50)).y, 300.0f, 1e-3f);
    EXPECT_NEAR(cam.WorldToScreenPoint(Vec3(-8, 0, 1)).x, 0.0f, 1e-3f);
    const eng::Ray ray = cam.ScreenPointToRay(Vec2(0, 0));
    ExpectNear(ray.direction, Vec3(0, 0, 1), 1e-6f, "ortho ray");
    // Pixel (0, 0) is the lower left corner, so the ray starts at (-8, -4) on the near plane and
    // runs parallel to the view axis.
    ExpectNear(ray.origin, Vec3(-8, -4, cam.nearClipPlane()), 1e-5f, "ortho origin");
}

TEST_F(CameraTest, ScreenSizeComesFromTheCameraThenTheScreenServiceThenTheDefault) {
    Camera& cam = MakeCamera();
    // Neither the camera nor the runtime has been given a size yet, so the default applies.
    EXPECT_EQ(cam.screenSize(), Vec2(eng::Screen::kDefaultWidth, eng::Screen::kDefaultHeight));
    eng::Screen screen(1080, 2400);
    rt.SetService<eng::Screen>(&screen);
    EXPECT_EQ(cam.screenSize(), Vec2(1080, 2400));
    screen.SetSize(2400, 1080); // the phone turned: no camera needs telling
    EXPECT_EQ(cam.screenSize(), Vec2(2400, 1080));
    cam.SetScreenSize(640, 480);
    EXPECT_EQ(cam.screenSize(), Vec2(640, 480));
    // Dropping the camera's own size brings back the service's current one, not the size that held
    // when the override was set.
    cam.ClearScreenSize();
    EXPECT_EQ(cam.screenSize(), Vec2(2400, 1080));
    // The service is a local object while rt belongs to the fixture and outlives it, so the
    // pointer must be taken back before screen goes.
    rt.SetService<eng::Screen>(nullptr);
}

TEST_F(CameraTest, ViewportPlacesTheImageInPartOfTheScreen) {
    Camera& cam = MakeCamera();
    cam.SetScreenSize(1000, 500);
    cam.SetRect(Vec4(0.5f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(cam.pixelRect(), Vec4(500, 0, 500, 500));
    // The right half of 1000 by 500 is a square of 500, hence an aspect of 1, and its centre is at
    // 500 + 250 = 750.
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    ExpectNear(cam.WorldToScreenPoint(Vec3(0, 0, 5)), Vec3(750, 250, 5), 1e-4f, "viewport centre");
}

TEST_F(CameraTest, AWideScreenShowsEveryViewportInTheCentredColumnAndConvertsThroughIt) {
    // A wide window's centred 3:4 column, 810 pixels of 2340 from x = 765: the camera's picture
    // and its conversions both live there, so a point drawn at a pixel is the point picked there.
    eng::Screen screen(2340, 1080);
    // The height of 1080 allows a width of 1080 * 0.75 = 810, and the rest is split evenly: (2340
    // - 810) / 2 = 765 on each side.
    screen.SetWidestAspect(0.75f);
    rt.SetService<eng::Screen>(&screen);
    Camera& full = MakeCamera();
    Camera& half = MakeCamera();
    half.SetRect(Vec4(0.5f, 0.0f, 0.5f, 0.5f)); // the column's lower right quarter
    EXPECT_EQ(full.screenArea(), Vec4(765, 0, 810, 1080));
    EXPECT_EQ(full.pixelRect(), Vec4(765, 0, 810, 1080));
    // The rectangle's fractions apply to the column, not the surface: x is 765 + 0.5 * 810 = 1170,
    // the width 405 and the height 540.
    EXPECT_EQ(half.pixelRect(), Vec4(1170, 0, 405, 540));
    EXPECT_FLOAT_EQ(full.aspect(), 0.75f);
    EXPECT_EQ(full.screenSize(), Vec2(2340, 1080)) << "the surface itself keeps its size";

    ExpectNear(full.WorldToScreenPoint(Vec3(0, 0, 10)), Vec3(1170, 540, 10), 1e-5f, "view centre");
    // The top of the view (30 degrees up) meets the top of the column, its right edge at 3/4 of it.
    const float top = std::tan(30.0f * eng::kDegToRad) * 10.0f;
    // The column's right edge is 765 + 810 = 1575. The half width of the view is its half height
    // times the aspect of 0.75.
    ExpectNear(full.WorldToScreenPoint(Vec3(top * 0.75f, top, 10)), Vec3(1575, 1080, 10), 1e-4f, "corner");
    for (const Vec2 pixel : {Vec2(765, 0), Vec2(1000, 300), Vec2(1575, 1080)}) {
        const Vec3 world = full.ScreenToWorldPoint(Vec3(pixel, 7.0f));
        ExpectNear(full.WorldToScreenPoint(world), Vec3(pixel, 7.0f), 1e-4f, "round trip");
        const eng::Ray ray = full.ScreenPointToRay(pixel);
        // The camera looks along +z, so the step to depth 7 is the missing z divided by the
        // direction's z. Following the ray that far must meet the same world point.
        ExpectNear(ray.origin + ray.direction * ((7.0f - ray.origin.z) / ray.direction.z), world, 1e-4f,
                   "ray");
    }

    // Narrowed to a phone's proportions the column is the whole screen again.
    screen.SetSize(1080, 2340);
    // 1080 / 2340 is about 0.46, below the widest aspect of 0.75, so nothing is cut off.
    EXPECT_EQ(full.pixelRect(), Vec4(0, 0, 1080, 2340));
    // A camera with a screen of its own draws on all of it.
    screen.SetSize(2340, 1080);
    full.SetScreenSize(2340, 1080);
    EXPECT_EQ(full.pixelRect(), Vec4(0, 0, 2340, 1080));
    rt.SetService<eng::Screen>(nullptr);
}

TEST_F(CameraTest, SettersRejectValuesThatBreakTheProjection) {
    Camera& cam = MakeCamera();
    // Each entry breaks one rule: a field of view strictly between 0 and 180, a near plane above
    // 0, a finite far plane beyond the near one, and sizes above 0. Equal planes are refused as
    // well, because they leave no depth range. The last entry shows that Screen checks its own
    // size when it is constructed.
    const std::vector<std::pair<const char*, std::function<void()>>> bad = {
        {"fov 0", [&] { cam.SetFieldOfView(0.0f); }},
        {"fov 180", [&] { cam.SetFieldOfView(180.0f); }},
        {"fov NaN", [&] { cam.SetFieldOfView(std::nanf("")); }},
        {"near 0", [&] { cam.SetClipPlanes(0.0f, 10.0f); }},
        {"far before near", [&] { cam.SetClipPlanes(5.0f, 5.0f); }},
        {"far infinite", [&] { cam.SetClipPlanes(1.0f, INFINITY); }},
        {"ortho size 0", [&] { cam.SetOrthographicSize(0.0f); }},
        {"rect width 0", [&] { cam.SetRect(Vec4(0, 0, 0, 1)); }},
        {"rect height negative", [&] { cam.SetRect(Vec4(0, 0, 1, -1)); }},
        {"screen width 0", [&] { cam.SetScreenSize(0, 10); }},
        {"screen height negative", [&] { cam.SetScreenSize(10, -1); }},
        {"service height 0", [] { eng::Screen s(10, 0); }},
    };
    for (const auto& [what, call] : bad)
        EXPECT_THROW(call(), std::invalid_argument) << what;
    // The refused calls left the earlier values in place: these are the ones the camera started
    // with.
    EXPECT_EQ(cam.fieldOfView(), 60.0f);
    EXPECT_EQ(cam.nearClipPlane(), 0.3f);
}

// Writes given values into declared fields, as a scene loader would (bypassing the setters).
class FieldWriter : public eng::FieldVisitor {
public:
    std::vector<std::string> names;
    // The callbacks do nothing unless a test replaces them, so by default a visit records names
    // and changes no value.
    std::function<void(const std::string&, float&)> onFloat = [](const std::string&, float&) {};
    std::function<void(const std::string&, Vec4&)> onVec4 = [](const std::string&, Vec4&) {};

    void Value(const char* n, bool&) override { names.emplace_back(n); }
    void Value(const char* n, std::int32_t&) override { names.emplace_back(n); }
    // The callback receives the field by reference, so what it assigns goes straight into the
    // visited object with no setter to check it.
    void Value(const char* n, float& v) override {
        names.emplace_back(n);
        onFloat(n, v);
    }
    void Value(const char* n, std::string&) override { names.emplace_back(n); }
    void Value(const char* n, Vec2&) override { names.emplace_back(n); }
    void Value(const char* n, Vec3&) override { names.emplace_back(n); }
    void Value(const char* n, Vec4& v) override {
        names.emplace_back(n);
        onVec4(n, v);
    }
    void Value(const char* n, eng::Color&) override { names.emplace_back(n); }
    void Value(const char* n, eng::AnimationCurve&) override { names.emplace_back(n); }
    void Enum(const char* n, std::int32_t&, const std::vector<std::string_view>&) override {
        names.emplace_back(n);
    }
    void Reference(const char* n, eng::ObjectRef&) override { names.emplace_back(n); }
    void Reference(const char* n, eng::BehaviourRefBase&) override { names.emplace_back(n); }
    void Reference(const char* n, eng::AssetRefBase&) override { names.emplace_back(n); }
    // Neither this nor List runs the callbacks it is given, so fields nested in a record or a list
    // are not visited or recorded.
    void Record(const char* n, const std::function<void(FieldVisitor&)>&) override { names.emplace_back(n); }
    void List(const char* n, size_t&, const std::function<void(size_t)>&,
              const std::function<void(size_t, FieldVisitor&)>&) override {
        names.emplace_back(n);
    }
};

TEST_F(CameraTest, LoadedNonsenseValuesStillGiveFiniteResults) {
    for (bool ortho : {false, true}) {
        Camera& cam = MakeCamera(Vec3(1, 2, 3));
        cam.SetOrthographic(ortho);
        FieldWriter writer;
        // A field of view of 0, equal clip planes and a size of 0 would each lead to a division by
        // zero in a plain projection formula.
        writer.onFloat = [](const std::string&, float& v) { v = 0.0f; }; // fov, near, far, size all 0
        // A negative width and a height of 0, both of which SetRect refuses.
        writer.onVec4 = [](const std::string&, Vec4& v) { v = Vec4(0.0f, 0.0f, -1.0f, 0.0f); };
        cam.Fields(writer);
        // Ten units straight ahead of the camera at (1, 2, 3). The test asks only for finite
        // results, not for any particular picture.
        const Vec3 s = cam.WorldToScreenPoint(Vec3(1, 2, 13));
        const Vec3 w = cam.ScreenToWorldPoint(Vec3(10, 10, 5));
        const eng::Ray ray = cam.ScreenPointToRay(Vec2(3, 4));
        const eng::Mat4 vp = cam.viewProjectionMatrix();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(s[i]) && std::isfinite(w[i]) && std::isfinite(ray.origin[i]) &&
                        std::isfinite(ray.direction[i]))
                << "ortho " << ortho;
        }
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_TRUE(std::isfinite(vp[c][r])) << "ortho " << ortho;
    }
}

TEST_F(CameraTest, APointOnTheCameraPlaneGivesFinitePixels) {
    Camera& cam = MakeCamera();
    // The point's depth is 0, and a perspective view divides by depth. The pixels must still come
    // out finite, while z reports the true depth of 0.
    const Vec3 s = cam.WorldToScreenPoint(Vec3(1, 1, 0));
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    EXPECT_EQ(s.z, 0.0f);
}

} // namespace

// The camera keeps its projection between conversions: every change of what it is made from (the
// camera's values, its pose or a parent's, the screen) reaches the very next conversion, as a
// camera that never projected before gives it.
TEST_F(CameraTest, AKeptProjectionFollowsEveryChangeOfWhatItIsMadeFrom) {
    using Change = void (*)(Camera&, eng::Transform & parent, eng::Screen & screen);
    // A change may act on the camera, its parent or the screen service, so it is handed all three.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    struct ChangeCase {
        const char* what;
        Change change;
    };
    const ChangeCase cases[] = {
        {"camera moved",
         [](Camera& c, eng::Transform&, eng::Screen&) { c.transform().SetLocalPosition(Vec3(1, 2, 3)); }},
        {"camera turned", [](Camera& c, eng::Transform&,
                             eng::Screen&) { c.transform().SetLocalEulerAngles(Vec3(10, 20, 0)); }},
        {"parent moved", [](Camera&, eng::Transform& p, eng::Screen&) { p.SetPosition(Vec3(-4, 1, 0)); }},
        {"parent turned", [](Camera&, eng::Transform& p, eng::Screen&) { p.SetEulerAngles(Vec3(0, 35, 5)); }},
        {"field of view", [](Camera& c, eng::Transform&, eng::Screen&) { c.SetFieldOfView(35.0f); }},
        {"clip planes", [](Camera& c, eng::Transform&, eng::Screen&) { c.SetClipPlanes(2.0f, 80.0f); }},
        {"orthographic", [](Camera& c, eng::Transform&, eng::Screen&) { c.SetOrthographic(true); }},
        {"orthographic size",
         [](Camera& c, eng::Transform&, eng::Screen&) {
             // The size has no part in a perspective projection, so the camera is made
             // orthographic first for the size to count.
             c.SetOrthographic(true);
             c.SetOrthographicSize(9.0f);
         }},
        {"viewport",
         [](Camera& c, eng::Transform&, eng::Screen&) { c.SetRect(Vec4(0.1f, 0.2f, 0.5f, 0.5f)); }},
        {"own screen size", [](Camera& c, eng::Transform&, eng::Screen&) { c.SetScreenSize(300, 900); }},
        {"screen resized", [](Camera&, eng::Transform&, eng::Screen& s) { s.SetSize(1080, 2340); }},
        {"screen's widest aspect",
         [](Camera&, eng::Transform&, eng::Screen& s) { s.SetWidestAspect(0.75f); }},
    };
    // Off the view axis in both directions: a point on the axis would stay at the centre of the
    // picture when only the field of view changes.
    const Vec3 point(0.7f, -0.4f, 12.0f);
    for (const ChangeCase& c : cases) {
        // A new runtime and screen for each case, so that no change carries over into the next.
        eng::Runtime local;
        eng::Screen screen(2340, 1080);
        local.SetService<eng::Screen>(&screen);
        auto& parent = local.scene().Create("Rig");
        auto& o = local.scene().Create("Cam");
        o.transform().SetParent(&parent.transform());
        Camera& kept = o.AddComponent<Camera>();
        // This conversion has to come before the change: it gives the camera a projection to keep,
        // which the change must then replace.
        const Vec3 before = kept.WorldToScreenPoint(point);
        // New clip planes leave a point's pixel and depth as they were, so the matrix is needed to
        // see that change.
        const eng::Mat4 projectionBefore = kept.projectionMatrix();
        c.change(kept, parent.transform(), screen);

        // Builds a twin with the same local poses, parent included, whose camera has not projected
        // anything yet. Its answers are the standard for the camera that has.
        auto& twinParent = local.scene().Create("TwinRig");
        twinParent.transform().SetLocalPose(parent.transform().localPosition(),
                                            parent.transform().localRotation(), Vec3(1.0f));
        auto& twinObject = local.scene().Create("Twin");
        twinObject.transform().SetParent(&twinParent.transform());
        twinObject.transform().SetLocalPose(o.transform().localPosition(), o.transform().localRotation(),
                                            Vec3(1.0f));
        Camera& fresh = twinObject.AddComponent<Camera>();
        fresh.SetFieldOfView(kept.fieldOfView());
        fresh.SetClipPlanes(kept.nearClipPlane(), kept.farClipPlane());
        fresh.SetOrthographic(kept.orthographic());
        fresh.SetOrthographicSize(kept.orthographicSize());
        fresh.SetRect(kept.rect());
        // The areas differ when the camera was given a size of its own, as with 300 by 900, and
        // then the twin needs that size too. In the other cases both read the service, so changes
        // to the screen are tested through it.
        if (kept.screenArea() != Vec4(screen.area().AsVec4()))
            fresh.SetScreenSize(static_cast<int>(kept.screenSize().x), static_cast<int>(kept.screenSize().y));

        const Vec3 after = kept.WorldToScreenPoint(point);
        // Guards the case itself: if neither the point nor the matrix had changed, agreeing with
        // the twin would prove nothing about a stale projection.
        EXPECT_TRUE(after != before || kept.projectionMatrix() != projectionBefore) << c.what << ": a change";
        // The camera that projected before the change must now match the one that did not, first
        // from world to screen and then back again.
        ExpectNear(after, fresh.WorldToScreenPoint(point), 1e-5f, c.what);
        ExpectNear(kept.ScreenToWorldPoint(Vec3(10, 20, 5)), fresh.ScreenToWorldPoint(Vec3(10, 20, 5)), 1e-5f,
                   c.what);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row) {
                // The first index is the column, as glm stores matrices. All 16 entries are
                // compared, which also covers the depth terms that pixels do not show.
                EXPECT_NEAR(kept.projectionMatrix()[col][row], fresh.projectionMatrix()[col][row], 1e-5f)
                    << c.what;
                EXPECT_NEAR(kept.worldToCameraMatrix()[col][row], fresh.worldToCameraMatrix()[col][row],
                            1e-4f)
                    << c.what;
            }
        // screen is declared after local and so is destroyed first; the runtime must not be left
        // holding a pointer to it.
        local.SetService<eng::Screen>(nullptr);
    }
}
