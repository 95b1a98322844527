// SPDX-License-Identifier: MIT
/*
 * parts_test.cpp: the model viewer's loader, picking hierarchy, bookmark
 * file, texture lookup, configuration file, animation poses and the
 * file's cameras, in-process (no display). The program as a whole is driven by
 * viewer_test.cpp.
 *
 * Models come from the assimp-testmodels package; small fixtures that show
 * one fault each are written into a temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "bookmarks.h"
#include "bvh.h"
#include "file_views.h"
#include "gltf_fixture.h"
#include "mipmaps.h"
#include "model.h"
#include "ray_reference.h"
#include "settings.h"
#include "test_models.h"
#include "texture_paths.h"

namespace {

class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/model_viewer_parts.XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~TempDir() {
        std::system(("rm -rf '" + path_ + "'").c_str());
    }
    std::string file(const std::string& name, const std::string& text) const {
        const std::string path = path_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    const std::string& path() const {
        return path_;
    }

private:
    std::string path_;
};

/* One triangle (0,0,0) (1,0,0) (0,1,0) in a mesh placed by a child node
 * (scaled by 2, then moved by 10 along x) under a parent moved by 5 along z. */
std::string placedTriangleGltf() {
    const float corners[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::string data(reinterpret_cast<const char*>(corners), sizeof corners);
    return R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
 "nodes": [{"translation": [0, 0, 5], "children": [1]},
           {"translation": [10, 0, 0], "scale": [2, 2, 2], "mesh": 0}],
 "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
 "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                "min": [0, 0, 0], "max": [1, 1, 0]}],
 "bufferViews": [{"buffer": 0, "byteLength": 36}],
 "buffers": [{"byteLength": 36, "uri": "data:application/octet-stream;base64,)" +
           base64Of(data) + R"("}]})";
}

TEST(ModelLoader, PlacesMeshesByTheirNodesAndBoxesThePlacedVertices) {
    TempDir dir;
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(dir.file("placed.gltf", placedTriangleGltf()), &model, &error)) << error;
    ASSERT_EQ(model.triangleCount(), 1u);
    const double expected[6] = {10, 12, 0, 2, 5, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(model.box[i], expected[i]) << "box bound " << i;
    }
}

TEST(ModelLoader, SkipsNonFiniteVerticesWithTheirTrianglesAndDropsTrianglesWithoutArea) {
    TempDir dir;
    /* Vertex 4 is infinite and 5 undefined; the fourth face has no area but
     * its far vertex still counts for the box. */
    const std::string obj =
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nv inf 0 0\nv 0 0 -nan\nv 5 5 5\n"
        "f 1 2 3\nf 1 2 4\nf 1 5 3\nf 1 1 6\n";
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(dir.file("partly.obj", obj), &model, &error)) << error;
    EXPECT_EQ(model.triangleCount(), 1u);
    EXPECT_EQ(model.skippedVertices, 2u);
    const double expected[6] = {0, 5, 0, 5, 0, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(model.box[i], expected[i]) << "box bound " << i;
    }
    for (float v : model.positions) {
        EXPECT_TRUE(std::isfinite(v));
    }
}

struct PickCase {
    const char* model;
    bool axisAligned; /* rays along the axes: boxes of no thickness, zero direction parts */
};

void PrintTo(const PickCase& pick, std::ostream* out) {
    *out << pick.model;
}

class BvhPick : public ::testing::TestWithParam<PickCase> {};

TEST_P(BvhPick, FindsTheNearestHitThatTestingEveryTriangleFinds) {
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(testModel(GetParam().model), &model, &error)) << error;
    Bvh bvh;
    bvh.build(model.positions.data(), model.indices.data(), model.triangleCount());
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int hits = 0;
    for (int i = 0; i < 400; ++i) {
        double origin[3], target[3], dir[3];
        for (int r = 0; r < 3; ++r) {
            const double lo = model.box[2 * r], size = model.box[2 * r + 1] - lo;
            origin[r] = lo + size * (unit(random) * 3.0 - 1.0);
            target[r] = lo + size * unit(random);
        }
        if (GetParam().axisAligned) {
            const int axis = i % 3;
            for (int r = 0; r < 3; ++r) {
                origin[r] = r == axis ? model.box[2 * r] - 1.0 : target[r];
            }
        }
        double length = 0.0;
        for (int r = 0; r < 3; ++r) {
            dir[r] = target[r] - origin[r];
            length += dir[r] * dir[r];
        }
        for (double& d : dir) {
            d /= std::sqrt(length);
        }
        double expected = 0.0;
        const bool expectHit = bruteForceHit(model, origin, dir, &expected);
        RayHit hit;
        ASSERT_EQ(bvh.nearestHit(origin, dir, &hit), expectHit) << "ray " << i;
        if (expectHit) {
            ++hits;
            EXPECT_NEAR(hit.distance, expected, 1e-9 * (1.0 + expected)) << "ray " << i;
            for (int r = 0; r < 3; ++r) {
                EXPECT_NEAR(hit.point[r], origin[r] + expected * dir[r], 1e-6) << "ray " << i;
            }
            /* A limit on the distance (the far plane) cuts the ray short. */
            EXPECT_FALSE(bvh.nearestHit(origin, dir, &hit, expected * (1 - 1e-6))) << "ray " << i;
            EXPECT_TRUE(bvh.nearestHit(origin, dir, &hit, expected * (1 + 1e-6))) << "ray " << i;
        }
    }
    EXPECT_GT(hits, 100) << "too few rays hit the model to show anything";
}

INSTANTIATE_TEST_SUITE_P(Models, BvhPick,
                         ::testing::Values(PickCase{"OFF/Wuson.off", false},
                                           PickCase{"PLY/cube.ply", true},
                                           PickCase{"OBJ/spider.obj", true}),
                         [](const ::testing::TestParamInfo<PickCase>& param) {
                             std::string name = param.param.model;
                             name = name.substr(name.find_last_of('/') + 1);
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); },
                                 '_');
                             return name;
                         });

/* A view line the camera library takes: the reset view of a unit box. */
std::string resetViewLine(char projection) {
    int canvas = 0;
    camCreate(&canvas);
    camSetBox(&canvas, 0, 1, 0, 1, 0, 1);
    camSetProjection(&canvas, projection);
    camReset(&canvas);
    CamView view;
    camGetView(&canvas, &view);
    camDestroy(&canvas);
    char line[CAM_VIEW_TEXT_SIZE];
    camFormatView(&view, line, sizeof line);
    return line;
}

TEST(BookmarkFile, ReadsEachLineAsItsBookmarkAndNamesTheLinesItSkips) {
    TempDir dir;
    const std::string p = resetViewLine('p'), o = resetViewLine('o');
    const std::string path = dir.file("m.views", p + "\n\nnot a view\n" + std::string(2000, 'x') +
                                                     "\n" + o + "\n\n\n\n\n" + p + "\n");
    std::vector<std::string> messages;
    const Bookmarks bookmarks = readBookmarks(path, &messages);
    const bool present[kBookmarkCount] = {true,  false, false, false, true,
                                          false, false, false, false};
    for (int i = 0; i < kBookmarkCount; ++i) {
        EXPECT_EQ(bookmarks.present[i], present[i]) << "bookmark " << i + 1;
    }
    EXPECT_EQ(bookmarks.views[4].projection, 'o');
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].rfind(path + ":3: ", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1].rfind(path + ":4: ", 0), 0u) << messages[1];
    EXPECT_EQ(messages[2].rfind(path + ":10: ", 0), 0u) << messages[2];
}

TEST(BookmarkFile, StoresWhatItReadsBackBitForBitAndLeavesNoTemporaryFile) {
    TempDir dir;
    CamView view;
    ASSERT_EQ(camParseView(resetViewLine('o').c_str(), &view), 1);
    const std::string path = dir.path() + "/m.views";
    Bookmarks stored;
    std::string error;
    ASSERT_TRUE(storeBookmark(path, 2, view, &stored, &error)) << error;
    std::vector<std::string> messages;
    const Bookmarks back = readBookmarks(path, &messages);
    EXPECT_TRUE(messages.empty());
    for (int i = 0; i < kBookmarkCount; ++i) {
        EXPECT_EQ(back.present[i], i == 2) << "bookmark " << i + 1;
        EXPECT_EQ(stored.present[i], i == 2) << "bookmark " << i + 1;
    }
    EXPECT_TRUE(sameView(back.views[2], view));
    std::ifstream listing(path);
    std::string first;
    std::getline(listing, first);
    EXPECT_EQ(first, "") << "bookmark 1 is empty, so is line 1";
    EXPECT_EQ(std::system(("test $(ls -A '" + dir.path() + "' | wc -l) -eq 1").c_str()), 0)
        << "a temporary file was left beside the bookmarks";
}

TEST(BookmarkFile, AFailedStoreSaysWhyNamingTheFile) {
    TempDir dir;
    CamView view;
    ASSERT_EQ(camParseView(resetViewLine('p').c_str(), &view), 1);
    Bookmarks bookmarks;
    std::string error;
    EXPECT_FALSE(storeBookmark(dir.path() + "/missing/m.views", 0, view, &bookmarks, &error));
    EXPECT_NE(error.find(dir.path() + "/missing/m.views: "), std::string::npos) << error;
}

/* ---- Texture lookup ----------------------------------------------------- */

struct LookupCase {
    const char* what;
    const char* model;    /* the model's file name */
    const char* named;    /* as the model names its texture */
    const char* expected; /* what is found, under the model's folder; "-" for none */
};

// clang-format off
const LookupCase kLookupCases[] = {
    {"as written",                         "m.obj", "maps/wood.png",        "maps/wood.png"},
    {"the exact spelling before another",  "m.obj", "Twin.png",             "Twin.png"},
    {"another case, part by part",         "m.obj", "MAPS/WOOD.PNG",        "maps/wood.png"},
    {"backslashes",                        "m.obj", "maps\\wood.png",       "maps/wood.png"},
    {"by name, a folder down",             "m.obj", "C:\\art\\deep.png",    "maps/more/deep.png"},
    {"by name, the nearest folder first",  "m.obj", "/elsewhere/twin.png",  "twin.png"},
    {"never a file of the folder above",   "m.obj", "/tmp/above.png",       "-"},
    {"nor a folder named as the texture",  "m.obj", "folder.png",           "-"},
    {"a made-up name: the model's",        "model.obj", "$texture_dummy.bmp", "model.bmp"},
    {"an MD2 skin: the model's name",      "model.md2", "skin.pcx",         "model.bmp"},
    {"an MD2 skin: the one it begins",     "mod.md2", "skin.pcx",           "model.bmp"},
};
// clang-format on

TEST(TextureLookup, FindsTheFileAUserExpectsAndNothingOutsideTheModelsTree) {
    TempDir dir;
    const std::string root = dir.path() + "/";
    mkdir((root + "model").c_str(), 0700);
    const std::string folder = root + "model/";
    for (const char* sub : {"maps", "maps/more", "folder.png"}) {
        mkdir((folder + sub).c_str(), 0700);
    }
    for (const char* name :
         {"maps/wood.png", "maps/more/deep.png", "Twin.png", "twin.png", "model.bmp"}) {
        std::ofstream(folder + name) << "x";
    }
    std::ofstream(root + "above.png") << "x";
    for (const LookupCase& c : kLookupCases) {
        SCOPED_TRACE(c.what);
        const std::string found = findTextureFile(folder + c.model, c.named);
        if (std::string(c.expected) == "-") {
            struct stat info;
            EXPECT_FALSE(stat(found.c_str(), &info) == 0 && S_ISREG(info.st_mode)) << found;
        } else {
            EXPECT_EQ(found, folder + c.expected);
        }
    }
}

/* ---- The configuration file --------------------------------------------- */

struct ConfigLine {
    const char* line;
    bool taken;
    float pointSize; /* after the line */
    std::uint32_t background;
};

// clang-format off
const ConfigLine kConfigLines[] = {
    {"point-size = 5",                  true,  5.0f,  0x292B33},
    {"  point-size=1.5   ",             true,  1.5f,  0x292B33},
    {"point-size = 0.5",                false, 3.0f,  0x292B33},
    {"point-size = 65",                 false, 3.0f,  0x292B33},
    {"point-size = 5px",                false, 3.0f,  0x292B33},
    {"point-size = nan",                false, 3.0f,  0x292B33},
    {"background = #102030",            true,  3.0f,  0x102030},
    {"background = A0b0C0 # a comment", true,  3.0f,  0xA0B0C0},
    {"background=#102030#",             false, 3.0f,  0x292B33},
    {"background = #10203",             false, 3.0f,  0x292B33},
    {"background = red",                false, 3.0f,  0x292B33},
    {"# point-size = 9",                true,  3.0f,  0x292B33},
    {"colour = red",                    false, 3.0f,  0x292B33},
    {"point-size",                      false, 3.0f,  0x292B33},
};
// clang-format on

TEST(ConfigFile, TakesEachGoodLineAndNamesEachOtherOnce) {
    TempDir dir;
    for (const ConfigLine& c : kConfigLines) {
        SCOPED_TRACE(c.line);
        const std::string path = dir.file("config", std::string("\n") + c.line + "\n");
        Settings settings;
        std::vector<std::string> warnings;
        readConfig(path, &settings, &warnings);
        EXPECT_EQ(warnings.size(), c.taken ? 0u : 1u);
        if (!warnings.empty()) {
            EXPECT_EQ(warnings[0].rfind(path + ":2: ", 0), 0u) << warnings[0];
        }
        EXPECT_EQ(settings.pointSize, c.pointSize);
        const std::uint32_t rgb = std::uint32_t(settings.background[0]) << 16 |
                                  std::uint32_t(settings.background[1]) << 8 |
                                  settings.background[2];
        EXPECT_EQ(rgb, c.background) << std::hex << rgb;
    }
    Settings untouched;
    std::vector<std::string> warnings;
    readConfig(dir.path() + "/none", &untouched, &warnings);
    EXPECT_TRUE(warnings.empty()) << "a missing file is no error";
}

/* ---- Animation poses ----------------------------------------------------- */

/* The y of each vertex of `model` posed at `seconds` of its first clip. */
std::vector<float> posedHeights(const Model& model, double seconds) {
    std::vector<float> positions(model.positions.size()), normals(model.positions.size());
    model.animation->pose(0, seconds, &positions, &normals);
    std::vector<float> heights;
    for (std::size_t v = 1; v < positions.size(); v += 3) {
        heights.push_back(positions[v]);
    }
    std::sort(heights.begin(), heights.end());
    return heights;
}

TEST(Animation, AMorphWeightsKeysAndASkinsBonesPlaceTheVerticesAsTheFileSays) {
    TempDir dir;
    /* A square 0.5 wide from y = 0 to 0.5 whose target raises its top
     * edge by 0.5, its weight keyed 0 at 0 s and 1 at 2 s, the node moved
     * 3 along y. */
    GltfMesh square = gltfSquare(0.5f);
    square.at[1] = 3.25f;
    square.targets = {{0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0}};
    const std::string path =
        dir.file("rising.gltf",
                 gltfText({square},
                          ",\"animations\":[{\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,"
                          "\"path\":\"weights\"}}],\"samplers\":[{\"input\":@0,\"output\":@1}]}]",
                          "", {{0.0f, 2.0f}, {0.0f, 1.0f}}));
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(path, &model, &error)) << error;
    ASSERT_NE(model.animation, nullptr);
    EXPECT_DOUBLE_EQ(model.animation->duration(0), 2.0);
    struct Case {
        double seconds, top;
    };
    for (const Case& c : {Case{0, 3.5}, Case{0.5, 3.625}, Case{1, 3.75}, Case{2, 4}, Case{9, 4}}) {
        SCOPED_TRACE(c.seconds);
        const std::vector<float> heights = posedHeights(model, c.seconds);
        EXPECT_NEAR(heights.front(), 3.0, 1e-6) << "the bottom edge moved";
        EXPECT_NEAR(heights.back(), c.top, 1e-5);
    }
    /* The box holds the highest pose. */
    EXPECT_NEAR(model.box[3], 4.0, 1e-5);

    /* simple_skin: a strip 2 high whose joints' inverse bind matrices
     * shift it 0.5 along -x at rest; the upper joint turns about z. */
    Model skin;
    ASSERT_TRUE(loadModel(testModel("glTF2/simple_skin/simple_skin.gltf"), &skin, &error)) << error;
    ASSERT_NE(skin.animation, nullptr);
    std::vector<float> rest(skin.positions.size()), normals(skin.positions.size());
    skin.animation->pose(0, 0.0, &rest, &normals);
    for (std::size_t v = 0; v < rest.size(); v += 3) {
        EXPECT_NEAR(rest[v], skin.positions[v] - 0.5f, 1e-5) << "vertex " << v / 3;
        EXPECT_NEAR(rest[v + 1], skin.positions[v + 1], 1e-5) << "vertex " << v / 3;
    }
    const std::vector<float> turned = posedHeights(skin, 1.5);
    EXPECT_LT(turned.back(), 1.95f) << "the upper joint did not turn the strip's top down";
}

/* ---- The file's cameras -------------------------------------------------- */

TEST(FileCamera, IsTheViewItsNodeAndAnglesMakeOnTheCanvas) {
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(testModel("glTF2/cameras/Cameras.gltf"), &model, &error)) << error;
    ASSERT_EQ(model.cameras.size(), 2u);
    CamView view;
    /* Camera 0: at its node (0.5, 0.5, 3), looking down -z, 0.7 rad up
     * the canvas; camera 1: orthographic, 1 either side across it. */
    ASSERT_TRUE(fileCameraView(model, 0, 400, 300, &view));
    EXPECT_EQ(view.projection, 'p');
    EXPECT_NEAR(view.eye[0], 0.5, 1e-6);
    EXPECT_NEAR(view.eye[2], 3.0, 1e-6);
    EXPECT_NEAR(view.center[0], 0.5, 1e-6);
    EXPECT_LT(view.center[2], view.eye[2]);
    EXPECT_NEAR(view.winTop / view.zNear, std::tan(0.35), 1e-6);
    EXPECT_NEAR(view.winRight / view.winTop, 400.0 / 300.0, 1e-9);
    ASSERT_TRUE(fileCameraView(model, 1, 400, 300, &view));
    EXPECT_EQ(view.projection, 'o');
    EXPECT_NEAR(view.winRight, 1.0, 1e-6);
    EXPECT_NEAR(view.winTop, 0.75, 1e-6);
    EXPECT_FALSE(fileCameraView(model, 2, 400, 300, &view));
}

/* ---- Materials ------------------------------------------------------------ */

struct MaterialCase {
    const char* what;
    const char* material; /* glTF JSON */
    Shading shading;
    AlphaMode alpha;
    float opacity, metallic, roughness, emissiveRed, cutoff;
};

// clang-format off
const MaterialCase kMaterialCases[] = {
    {"metal-rough values",  R"({"pbrMetallicRoughness":{"metallicFactor":0.25,"roughnessFactor":0.75}})",
     Shading::MetalRough, AlphaMode::Opaque, 1.0f, 0.25f, 0.75f, 0.0f, 0.5f},
    {"glTF's defaults",     "{}",
     Shading::MetalRough, AlphaMode::Opaque, 1.0f, 1.0f, 1.0f, 0.0f, 0.5f},
    {"blended",             R"({"pbrMetallicRoughness":{"baseColorFactor":[1,1,1,0.4]},"alphaMode":"BLEND"})",
     Shading::MetalRough, AlphaMode::Blend, 0.4f, 1.0f, 1.0f, 0.0f, 0.5f},
    {"masked at 0.3",       R"({"alphaMode":"MASK","alphaCutoff":0.3})",
     Shading::MetalRough, AlphaMode::Mask, 1.0f, 1.0f, 1.0f, 0.0f, 0.3f},
    {"emissive",            R"({"emissiveFactor":[0.5,0.25,0]})",
     Shading::MetalRough, AlphaMode::Opaque, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f},
    {"out of range",        R"({"pbrMetallicRoughness":{"metallicFactor":7,"roughnessFactor":-2}})",
     Shading::MetalRough, AlphaMode::Opaque, 1.0f, 1.0f, 0.0f, 0.0f, 0.5f},
};
// clang-format on

TEST(Materials, GltfKeysBecomeTheShadersNumbersAndPhongOnesTheirHighlight) {
    TempDir dir;
    for (const MaterialCase& c : kMaterialCases) {
        SCOPED_TRACE(c.what);
        GltfMesh square = gltfSquare();
        square.material = c.material;
        Model model;
        std::string error;
        ASSERT_TRUE(loadModel(dir.file("m.gltf", gltfText({square})), &model, &error)) << error;
        ASSERT_EQ(model.materials.size(), 1u);
        const Material& m = model.materials[0];
        EXPECT_EQ(m.shading, c.shading);
        EXPECT_EQ(m.alpha, c.alpha);
        EXPECT_FLOAT_EQ(m.baseColor[3], c.opacity);
        EXPECT_FLOAT_EQ(m.metallic, c.metallic);
        EXPECT_FLOAT_EQ(m.roughness, c.roughness);
        EXPECT_FLOAT_EQ(m.emissive[0], c.emissiveRed);
        EXPECT_FLOAT_EQ(m.alphaCutoff, c.cutoff);
    }
    /* OBJ materials: Phong with its specular colour and shininess; one of
     * opacity 0.5 blends; one without Ks has no highlight. */
    dir.file("m.mtl",
             "newmtl shiny\nKd 0.5 0.5 0.5\nKs 0.25 0.5 1\nNs 64\n"
             "newmtl glass\nKd 1 1 1\nd 0.5\nnewmtl plain\nKd 1 0 0\n");
    const std::string obj =
        dir.file("m.obj",
                 "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\n"
                 "usemtl shiny\nf 1 2 3\nusemtl glass\nf 1 3 4\nusemtl plain\nf 1 2 6\n");
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(obj, &model, &error)) << error;
    ASSERT_EQ(model.parts.size(), 3u);
    const Material& shiny = model.materials[std::size_t(model.parts[0].material)];
    const Material& glass = model.materials[std::size_t(model.parts[1].material)];
    const Material& plain = model.materials[std::size_t(model.parts[2].material)];
    EXPECT_EQ(shiny.shading, Shading::Phong);
    EXPECT_FLOAT_EQ(shiny.specular[2], 1.0f);
    EXPECT_FLOAT_EQ(shiny.shininess, 64.0f);
    EXPECT_EQ(glass.alpha, AlphaMode::Blend);
    EXPECT_FLOAT_EQ(glass.baseColor[3], 0.5f);
    EXPECT_FLOAT_EQ(plain.shininess, 0.0f);
    EXPECT_FLOAT_EQ(plain.baseColor[0], 1.0f);
}

TEST(Materials, MetalnessAndRoughnessMapsApartAreReadEachFromItsOwnRed) {
    /* OBJ's PBR keys: a metalness and a roughness map of their own, beside
     * glTF's packed one. Each map is a 1 x 1 TGA. */
    TempDir dir;
    const std::string pixel("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0\x40\x80\xc0", 21);
    dir.file("metal.tga", pixel);
    dir.file("rough.tga", pixel);
    dir.file("m.mtl", "newmtl m\nKd 1 1 1\nPm 1\nPr 0.5\nmap_Pm metal.tga\nmap_Pr rough.tga\n");
    const std::string obj =
        dir.file("m.obj",
                 "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nusemtl m\n"
                 "f 1/1 2/2 3/3\n");
    Model model;
    std::string error;
    ASSERT_TRUE(loadModel(obj, &model, &error)) << error;
    EXPECT_TRUE(model.warnings.empty()) << model.warnings.front();
    const Material& m = model.materials[std::size_t(model.parts[0].material)];
    EXPECT_EQ(m.shading, Shading::MetalRough);
    EXPECT_FLOAT_EQ(m.roughness, 0.5f);
    EXPECT_FALSE(m.metalRoughPacked);
    EXPECT_GE(m.metalRoughTexture, 0);
    EXPECT_GE(m.roughnessTexture, 0);
    EXPECT_FALSE(model.textures[std::size_t(m.metalRoughTexture)].colour) << "read as colour";

    GltfMesh square = gltfSquare();
    square.material = R"({"pbrMetallicRoughness":{"metallicRoughnessTexture":{"index":0}}})";
    Model gltf;
    ASSERT_TRUE(
        loadModel(dir.file("m.gltf", gltfText({square}, R"(,"textures":[{"source":0}],)"
                                                        R"("images":[{"uri":"metal.tga"}])")),
                  &gltf, &error))
        << error;
    EXPECT_TRUE(gltf.materials[0].metalRoughPacked);
    EXPECT_GE(gltf.materials[0].metalRoughTexture, 0);
    EXPECT_LT(gltf.materials[0].roughnessTexture, 0);
}

/* The chain's sizes halve down to 1 x 1 along each side on its own, and a
 * colour level averages light: black beside white is sRGB 188 (linear
 * 0.5), where data and alpha average their codes. */
TEST(Mipmaps, HalveEachSideToOneAndAverageColoursAsLight) {
    const std::vector<std::uint8_t> wide(std::size_t(5) * 2 * 4, 9);
    const std::vector<MipLevel> levels = mipmapsBelow(wide.data(), 5, 2, false);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].width, 2);
    EXPECT_EQ(levels[0].height, 1);
    EXPECT_EQ(levels[1].width, 1);
    EXPECT_EQ(levels[1].height, 1);
    EXPECT_EQ(levels[1].rgba, std::vector<std::uint8_t>(4, 9)) << "a flat image stays flat";

    const std::uint8_t pair[] = {0, 0, 0, 0, 255, 255, 255, 255};
    const struct {
        bool srgb;
        std::uint8_t colour, alpha;
    } cases[] = {{true, 188, 128}, {false, 128, 128}};
    for (const auto& c : cases) {
        const std::vector<MipLevel> one = mipmapsBelow(pair, 2, 1, c.srgb);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].rgba, (std::vector<std::uint8_t>{c.colour, c.colour, c.colour, c.alpha}))
            << (c.srgb ? "sRGB" : "data");
    }
    EXPECT_TRUE(mipmapsBelow(pair, 1, 1, true).empty());
}

}  // namespace
