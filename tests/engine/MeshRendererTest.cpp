// Mesh renderers from object templates: the built-in primitives by name, the
// renderer's own colour, and a name that is no primitive refused with a line.

#include "engine/render/MeshRenderer.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/testing/SteppedRuntime.h"

#include <gtest/gtest.h>

namespace {

// The extents are half sizes after scaling. An unscaled side reaches 0.5 from its centre, so the
// scale (24, 1, 16) gives the cube 12, 0.5 and 8. The plane has no height and the quad no depth,
// and a zero stays zero under any scale.
TEST(MeshRendererTemplate, PrimitivesGiveTheirBoundsUnderTheObjectsScale)
{
    Engine::SteppedRuntime engine;
    struct Case {
        const char* mesh;
        Engine::Vector3 extents; // under the scale (24, 1, 16)
        std::size_t triangles;
    };
    const Case cases[] = {{"Plane", {12, 0, 8}, 2}, {"Cube", {12, 0.5F, 8}, 12}, {"Quad", {12, 0.5F, 0}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh);
        // The mesh name is spliced in between raw strings, which carry the quotes around it, so
        // the pieces join into one JSON text.
        const std::string text = std::string(R"({"name": "Box", "position": [3, 0, -2], "scale": [24, 1, 16],)") +
            R"("components": [{"type": "Engine.MeshRenderer", "fields": {"mesh": ")" + c.mesh +
            R"(", "color": [0.25, 0.5, 0.75, 1], "sortingOrder": 4}}]})";
        // Each round reuses the template name, so adding has to succeed for a name already taken
        // and the instance has to follow the newest text.
        ASSERT_TRUE(engine.runtime.templates().addFromText("Box", text));
        Engine::GameObject* box = engine.runtime.templates().instantiate("Box");
        ASSERT_NE(box, nullptr);
        const auto* renderer = box->getComponent<Engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->mesh(), nullptr);
        EXPECT_EQ(renderer->mesh()->indices.size(), c.triangles * 3);
        EXPECT_EQ(renderer->mesh(), Engine::MeshRenderer::Primitive(c.mesh)) << "one shared mesh per primitive";
        const Engine::Bounds bounds = renderer->worldBounds();
        // The object has no parent, so its position is also the world centre of its bounds.
        EXPECT_NEAR(bounds.center.x, 3, 1e-5);
        EXPECT_NEAR(bounds.center.z, -2, 1e-5);
        EXPECT_NEAR(bounds.extents.x, c.extents.x, 1e-5);
        EXPECT_NEAR(bounds.extents.y, c.extents.y, 1e-5);
        EXPECT_NEAR(bounds.extents.z, c.extents.z, 1e-5);
        EXPECT_EQ(renderer->sortingOrder(), 4);
        const Engine::Color colour = renderer->propertyBlock().getColor("_Color");
        EXPECT_FLOAT_EQ(colour.g, 0.5F);
        EXPECT_FLOAT_EQ(colour.b, 0.75F);
        box->destroy();
    }
}

TEST(MeshRendererTemplate, ANameThatIsNoPrimitiveIsLoggedAndLeavesNoMesh)
{
    Engine::SteppedRuntime engine;
    Engine::LogCapture log;
    ASSERT_TRUE(engine.runtime.templates().addFromText(
        "Odd", R"({"name": "Odd", "components": [{"type": "Engine.MeshRenderer", "fields": {"mesh": "Teapot"}}]})"));
    Engine::GameObject* odd = engine.runtime.templates().instantiate("Odd");
    ASSERT_NE(odd, nullptr);
    // Counted before the direct Primitive call at the end, so whatever that call logs stays out of
    // the sum.
    EXPECT_EQ(log.count(Engine::LogLevel::Error, "Teapot"), 1);
    const auto* renderer = odd->getComponent<Engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh(), nullptr);
    EXPECT_EQ(Engine::MeshRenderer::Primitive("Teapot"), nullptr);
}

// The primitives' triangles are wound alike: the cube's face away from its
// centre, the plane's up.
TEST(MeshRendererTemplate, TheCubesFacesAreWoundOutward)
{
    const Engine::Mesh cube = Engine::Mesh::Cube();
    // Six faces with four corners of their own make 24 vertices, and two uv floats for each make
    // 48.
    ASSERT_EQ(cube.vertices.size(), 24U);
    ASSERT_EQ(cube.uvs.size(), 48U);
    for (std::size_t t = 0; t < cube.indices.size(); t += 3) {
        const Engine::Vector3 a = cube.vertices[cube.indices[t]];
        const Engine::Vector3 b = cube.vertices[cube.indices[t + 1]];
        const Engine::Vector3 c = cube.vertices[cube.indices[t + 2]];
        // The order of the corners decides which way this normal points. The cube surrounds the
        // origin, so a face's centre is also a direction outward: for a top triangle n is (0, 1,
        // 0) and the centre has y 0.5, which gives 0.5. Swapping two indices would give -0.5.
        const Engine::Vector3 n = Engine::cross(b - a, c - a);
        const Engine::Vector3 centre = (a + b + c) * (1.0F / 3.0F);
        EXPECT_GT(Engine::dot(n, centre), 0.0F) << "triangle " << t / 3;
    }
    const Engine::Mesh plane = Engine::Mesh::Plane();
    for (std::size_t t = 0; t < plane.indices.size(); t += 3) {
        const Engine::Vector3 a = plane.vertices[plane.indices[t]];
        // A flat mesh has no inside to face away from, so the sign of the normal's y is checked
        // instead.
        const Engine::Vector3 n =
            Engine::cross(plane.vertices[plane.indices[t + 1]] - a, plane.vertices[plane.indices[t + 2]] - a);
        EXPECT_GT(n.y, 0.0F) << "the plane faces up";
    }
}

} // namespace
