#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Errors.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderScene.h"
#include "support/HeadlessRuntime.h"

namespace {

using Engine::Mesh;
using Engine::PrimitiveType;
using Engine::Vector3;

// Every triangle must face the way its corners' normals point, and every normal must
// be of unit length: that is what lighting and back-face culling rely on.
void ExpectOutwardWinding(const Mesh& m, const std::string& what) {
    int bad = 0;
    for (std::size_t i = 0; i + 2 < m.Indices().size(); i += 3) {
        const auto& a = m.Vertices()[m.Indices()[i]];
        const auto& b = m.Vertices()[m.Indices()[i + 1]];
        const auto& c = m.Vertices()[m.Indices()[i + 2]];
        const Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        if (Vector3::Dot(face, a.normal + b.normal + c.normal) <= 0.0F) ++bad;
    }
    EXPECT_EQ(bad, 0) << what << ": triangles facing inwards";
    for (const auto& v : m.Vertices()) ASSERT_NEAR(v.normal.Magnitude(), 1.0F, 1e-4F) << what;
}

TEST(Primitives, HaveTheirUnitSizesAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        Vector3 min, max;
        bool convex;
    } cases[] = {
        {PrimitiveType::Box, {-0.5F, -0.5F, -0.5F}, {0.5F, 0.5F, 0.5F}, true},
        {PrimitiveType::Sphere, {-0.5F, -0.5F, -0.5F}, {0.5F, 0.5F, 0.5F}, true},
        {PrimitiveType::Capsule, {-0.5F, -1.0F, -0.5F}, {0.5F, 1.0F, 0.5F}, true},
        {PrimitiveType::Cylinder, {-0.5F, -1.0F, -0.5F}, {0.5F, 1.0F, 0.5F}, true},
        {PrimitiveType::Cone, {-0.5F, -0.5F, -0.5F}, {0.5F, 0.5F, 0.5F}, true},
        {PrimitiveType::Wedge, {-0.5F, -0.5F, -0.5F}, {0.5F, 0.5F, 0.5F}, true},
        {PrimitiveType::KnifeBlade, {-0.5F, -0.5F, -0.5F}, {0.5F, 0.5F, 0.5F}, false},
        {PrimitiveType::Triangle, {-0.433F, -0.5F, -0.25F}, {0.433F, 0.5F, 0.5F}, true},
        {PrimitiveType::Star, {-0.4755F, -0.5F, -0.4045F}, {0.4755F, 0.5F, 0.5F}, false},
    };
    for (const Case& c : cases) {
        for (const Engine::MeshDetail detail : {Engine::MeshDetail::Full, Engine::MeshDetail::Coarse}) {
            const Mesh& m = *Engine::PrimitiveMesh(c.type, detail);
            const bool coarse = detail == Engine::MeshDetail::Coarse;
            const std::string name = std::string(Engine::PrimitiveName(c.type)) + (coarse ? " (coarse)" : "");
            ASSERT_GT(m.TriangleCount(), 0U) << name;
            for (int axis = 0; axis < 3; ++axis) {
                const auto get = [axis](Vector3 v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
                EXPECT_NEAR(get(m.BoundsMin()), get(c.min), coarse ? 0.03F : 0.02F) << name << " axis " << axis;
                EXPECT_NEAR(get(m.BoundsMax()), get(c.max), coarse ? 0.03F : 0.02F) << name << " axis " << axis;
            }
            ExpectOutwardWinding(m, name);
            if (!c.convex) continue;
            const Vector3 centre = (m.BoundsMin() + m.BoundsMax()) * 0.5F;
            for (const auto& v : m.Vertices()) {
                ASSERT_GE(Vector3::Dot(v.normal, v.position - centre), -1e-4F) << name << ": a normal points inwards";
            }
            EXPECT_EQ(m.SubMeshCount(), 1U);
        }
        const Mesh& full = *Engine::PrimitiveMesh(c.type);
        const Mesh& coarse = *Engine::PrimitiveMesh(c.type, Engine::MeshDetail::Coarse);
        if (Engine::HasDetailLevels(c.type)) {
            EXPECT_LE(coarse.TriangleCount() * 2, full.TriangleCount()) << Engine::PrimitiveName(c.type);
        } else {
            EXPECT_EQ(&coarse, &full) << "flat primitives have one mesh, so their draws stay together";
        }
    }
    EXPECT_EQ(&*Engine::PrimitiveMesh(PrimitiveType::Box), &*Engine::PrimitiveMesh(PrimitiveType::Box))
        << "primitives are shared so that alike objects draw together";
}

// The tiles' outlines are what a flat picture of the same mark is drawn from: inside the
// tile, around it in one direction, and matching the mesh's top face.
TEST(Primitives, TilesGiveTheOutlineTheirTopFaceIsMadeOf) {
    for (const PrimitiveType t :
         {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Triangle, PrimitiveType::Star}) {
        const std::string name = Engine::PrimitiveName(t);
        const std::vector<Engine::Vector2> outline = Engine::PrimitiveOutline(t);
        ASSERT_GE(outline.size(), 3U) << name;
        float area = 0.0F;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Engine::Vector2 a = outline[i];
            const Engine::Vector2 b = outline[(i + 1) % outline.size()];
            EXPECT_LE(std::max(std::abs(a.x), std::abs(a.y)), 0.5F + 1e-5F) << name;
            area += a.x * b.y - b.x * a.y;
        }
        EXPECT_GT(std::abs(area) * 0.5F, 0.1F) << name << ": a real shape, its corners in order";
        const Mesh& m = *Engine::PrimitiveMesh(t);
        for (const Engine::Vector2 p : outline) {
            const bool onTop = std::any_of(m.Vertices().begin(), m.Vertices().end(), [&](const auto& v) {
                return std::abs(v.position.x - p.x) < 1e-4F && std::abs(v.position.z - p.y) < 1e-4F && v.position.y > 0;
            });
            EXPECT_TRUE(onTop) << name << ": outline corner " << p.x << ", " << p.y;
        }
    }
    EXPECT_TRUE(Engine::PrimitiveOutline(PrimitiveType::Sphere).empty());
    PrimitiveType parsed{};
    ASSERT_TRUE(Engine::ParsePrimitiveType("Star", parsed));
    EXPECT_EQ(parsed, PrimitiveType::Star);
}

TEST(Primitives, CompositionsSplitBySlotAndSurviveMirroring) {
    Engine::MeshBuilder b;
    b.Add(PrimitiveType::Sphere, {{0, 1, 0}, {}, {1, 1, 1}}, 2);
    b.Add(PrimitiveType::Box, {{2, 0, 0}, Engine::Quaternion::Euler(0, 45, 0), {-1, 1, 1}}, 0);
    b.Add(PrimitiveType::Box, {{-2, 0, 0}, {}, {1, 2, 3}}, 0);
    const auto mesh = b.Build("Mixed");
    ASSERT_EQ(mesh->SubMeshCount(), 3U) << "slots 0..2, slot 1 empty";
    EXPECT_EQ(mesh->SubMeshes()[0].indexCount, 2U * 12U * 3U);
    EXPECT_EQ(mesh->SubMeshes()[1].indexCount, 0U);
    EXPECT_EQ(mesh->SubMeshes()[2].indexCount, Engine::PrimitiveMesh(PrimitiveType::Sphere)->Indices().size());
    EXPECT_EQ(mesh->SubMeshes()[2].firstIndex, mesh->SubMeshes()[0].indexCount);
    ExpectOutwardWinding(*mesh, "composition with a mirrored part");
    EXPECT_NEAR(mesh->BoundsMin().z, -1.5F, 1e-4F) << "the stretched box reaches z = -1.5";
}

class MeshFilterTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(_folder);
        std::ofstream(_folder + "/Crate.json") << R"({"parts": [{"primitive": "Box", "slot": 1}]})";
        std::ofstream(_folder + "/Broken.json") << R"({"parts": [{"primitive": "Blob"}]})";
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    // One folder per test, so that tests run in parallel do not remove each other's files.
    std::string _folder =
        ::testing::TempDir() + "/render-meshes-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    TestSupport::HeadlessRuntime rt;
    Engine::RenderScene scene{rt.World(), rt.runtime.Components(), _folder};
};

TEST_F(MeshFilterTemplates, ReadPrimitivesPartsAndMeshFiles) {
    auto& t = rt.runtime.Templates();
    t.AddFromText("A", R"({"components": [{"type": "MeshFilter", "primitive": "Cone"}]})");
    t.AddFromText("B", R"({"components": [{"type": "MeshFilter", "parts": [
        {"primitive": "Cylinder", "slot": 0}, {"primitive": "Sphere", "position": [0, 1, 0], "slot": 1}]}]})");
    t.AddFromText("C", R"({"components": [{"type": "MeshFilter", "mesh": "Crate"}]})");
    auto mesh = [&](const char* name) { return t.Instantiate(name).GetComponent<Engine::MeshFilter>()->SharedMesh(); };
    EXPECT_EQ(mesh("A"), Engine::PrimitiveMesh(PrimitiveType::Cone));
    EXPECT_EQ(mesh("B")->SubMeshCount(), 2U);
    EXPECT_EQ(mesh("B"), mesh("B")) << "objects of one template share its mesh";
    EXPECT_EQ(mesh("C")->SubMeshCount(), 2U);
    EXPECT_EQ(mesh("C"), mesh("C")) << "a mesh file is read once";
}

TEST_F(MeshFilterTemplates, BadMeshesAreErrorsThatNameTheFile) {
    auto& t = rt.runtime.Templates();
    struct Case {
        const char* json;
        std::string mentions;
    } cases[] = {
        {R"({"components": [{"type": "MeshFilter", "mesh": "Missing"}]})", _folder + "/Missing.json"},
        {R"({"components": [{"type": "MeshFilter", "mesh": "Broken"}]})", "Broken.json"},
        {R"({"components": [{"type": "MeshFilter", "primitive": "Torus"}]})", "primitive"},
        {R"({"components": [{"type": "MeshFilter", "primitive": "Box", "mesh": "Crate"}]})", "exactly one"},
        {R"({"components": [{"type": "MeshFilter", "parts": [{"primitive": "Box", "slot": 99}]}]})", "slot"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "Bad" + std::to_string(i++);
        try {
            t.AddFromText(name, c.json);
            t.Instantiate(name);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const Engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
