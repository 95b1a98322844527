// SPDX-License-Identifier: MIT
/*
 * appearance_test.cpp: how the model viewer draws what a file says about
 * its looks: textures found where users keep them, surfaces lit on the side
 * they are seen from, metal-rough and Phong materials, normal maps,
 * emissive colour, blending; settings and the file's cameras; animation;
 * the desktop entry and the thumbnailer. Each case runs the real program (--snapshot) on a
 * virtual X server and reads the picture it writes; the fixtures are small
 * files the test writes, or models of Debian's assimp-testmodels.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gltf_fixture.h"
#include "test_models.h"
#include "viewer_harness.h"

namespace {

std::uint32_t pixelAt(const Picture& picture, int x, int y) {
    return picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
}

int channel(std::uint32_t rgb, int shift) {
    return int(rgb >> shift & 255);
}

/* The mean of the model's pixels (those not the background), 0 to 255. */
double meanBrightness(const Picture& picture) {
    double sum = 0.0;
    int count = 0;
    for (const std::uint32_t p : picture.pixels) {
        if (p != kBackgroundRgb) {
            sum += (channel(p, 16) + channel(p, 8) + channel(p, 0)) / 3.0;
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

/* Runs the viewer on `model` into a picture of width x height. */
void snapshot(const Folder& folder, const std::string& model, Picture* picture,
              std::vector<std::string> extra = {}, int width = 160, int height = 120) {
    std::vector<std::string> args = {"--snapshot", folder / "shot.png", "--size",
                                     std::to_string(width) + "x" + std::to_string(height)};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(model);
    Viewer viewer(folder, args);
    ASSERT_EQ(viewer.wait(), 0) << viewer.err();
    ASSERT_TRUE(readPng(folder / "shot.png", picture));
}

/* ---- Textures found as users keep them ---------------------------------- */

struct TextureLookup {
    const char* what;
    const char* named; /* as the material names it */
    const char* file;  /* where the picture is, below the model's folder */
};

// clang-format off
const TextureLookup kLookups[] = {
    {"another letter case",                  "TEST.PNG",                "test.png"},
    {"backslashes",                          "maps\\wood.png",          "maps/wood.png"},
    {"backslashes and another case",         "Maps\\Wood.PNG",          "maps/wood.png"},
    {"a relative path not there, file beside", "..\\..\\art\\wood.png", "wood.png"},
    {"a Windows path, file in a folder below", "C:\\Users\\me\\wood.png", "textures/Wood.png"},
    {"an absolute path, file beside",        "/home/someone/wood.png",  "wood.png"},
};
// clang-format on

TEST_F(ModelViewer, ATextureIsFoundByCaseSlashAndNameInTheModelsFolderTree) {
    for (const TextureLookup& lookup : kLookups) {
        SCOPED_TRACE(lookup.what);
        Folder folder;
        const std::string file = lookup.file;
        if (file.find('/') != std::string::npos) {
            mkdir((folder / file.substr(0, file.find('/'))).c_str(), 0700);
        }
        ASSERT_TRUE(writeSolidPng(folder / file, 0x20C040FF));
        std::ofstream(folder / "square.mtl")
            << "newmtl white\nKd 1 1 1\nmap_Kd " << lookup.named << "\n";
        const std::string model = folder / "square.obj";
        std::ofstream(model) << "mtllib square.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl white\n"
                                "f 1/1 2/2 3/3\nf 1/1 3/3 4/4\n";
        Viewer viewer(folder, {"--snapshot", folder / "shot.png", "--size", "160x120", model});
        ASSERT_EQ(viewer.wait(), 0) << viewer.err();
        EXPECT_EQ(viewer.err(), "");
        Picture picture;
        ASSERT_TRUE(readPng(folder / "shot.png", &picture));
        const std::uint32_t centre = pixelAt(picture, 80, 60);
        EXPECT_GT(channel(centre, 8), 2 * channel(centre, 16)) << std::hex << centre;
        EXPECT_GT(channel(centre, 8), 2 * channel(centre, 0)) << std::hex << centre;
    }
}

TEST_F(ModelViewer, AnMd2SkinIsFoundByTheModelsName) {
    /* assimp names the skin of this file "$texture_dummy.bmp". */
    Folder folder;
    const std::string model = folder / "sydney.md2";
    std::ifstream in(testModel("MD2/sydney.md2"), std::ios::binary);
    std::ofstream(model, std::ios::binary) << in.rdbuf();
    ASSERT_TRUE(writeSolidPng(folder / "Sydney.png", 0x20C040FF));
    Viewer viewer(folder, {"--snapshot", folder / "shot.png", "--size", "160x120", model});
    ASSERT_EQ(viewer.wait(), 0) << viewer.err();
    EXPECT_EQ(viewer.err(), "");
    Picture picture;
    ASSERT_TRUE(readPng(folder / "shot.png", &picture));
    int green = 0, drawn = 0;
    for (const std::uint32_t p : picture.pixels) {
        drawn += p != kBackgroundRgb;
        green += p != kBackgroundRgb && channel(p, 8) > 2 * channel(p, 16);
    }
    ASSERT_GT(drawn, 0);
    EXPECT_GT(green, drawn * 4 / 5) << green << " of " << drawn;
}

TEST_F(ModelViewer, MappingsOtherThanUvGetTextureCoordinates) {
    /* Earth pictures wrapped on spheres by cylindrical, spherical and planar
     * mappings; the picture beside them is named in another case. Drawn
     * without its texture the sphere is grey. */
    for (const char* file : {"LWO/LWO2/MappingModes/earth_cylindrical_x.lwo",
                             "LWO/LWO2/MappingModes/earth_spherical_y.lwo",
                             "LWO/LWO2/MappingModes/earth_planar_z.lwo"}) {
        SCOPED_TRACE(file);
        Folder folder;
        Picture picture;
        snapshot(folder, testModel(file), &picture);
        int coloured = 0, drawn = 0;
        for (const std::uint32_t p : picture.pixels) {
            if (p == kBackgroundRgb) {
                continue;
            }
            ++drawn;
            const int high = std::max({channel(p, 16), channel(p, 8), channel(p, 0)});
            const int low = std::min({channel(p, 16), channel(p, 8), channel(p, 0)});
            coloured += high > 0 && high - low > high / 3;
        }
        ASSERT_GT(drawn, 0);
        EXPECT_GT(coloured, drawn / 3) << coloured << " of " << drawn;
    }
}

/* ---- Lighting ----------------------------------------------------------- */

/* The OFF file at `path` with every face's corners in the other order. */
std::string windingReversed(const std::string& path) {
    std::istringstream in(readFile(path));
    std::ostringstream out;
    std::string magic;
    std::size_t vertices = 0, faces = 0, edges = 0;
    in >> magic >> vertices >> faces >> edges;
    out << magic << "\n" << vertices << " " << faces << " " << edges << "\n";
    for (std::size_t v = 0; v < vertices; ++v) {
        double x = 0, y = 0, z = 0;
        in >> x >> y >> z;
        out << x << " " << y << " " << z << "\n";
    }
    for (std::size_t f = 0; f < faces; ++f) {
        std::size_t corners = 0;
        in >> corners;
        std::vector<std::size_t> index(corners);
        for (std::size_t& i : index) {
            in >> i;
        }
        out << corners;
        for (auto i = index.rbegin(); i != index.rend(); ++i) {
            out << " " << *i;
        }
        out << "\n";
    }
    return out.str();
}

TEST_F(ModelViewer, AMeshWoundInsideOutIsAsBrightAsTheSameMeshWoundOutward) {
    /* Wuson.off winds its triangles inside out (its normals, made by
     * assimp from the winding, point inward); the copy wound the other way
     * is the same bull seen from outside. */
    Folder folder;
    std::ofstream(folder / "outward.off") << windingReversed(testModel("OFF/Wuson.off"));
    Picture inward, outward;
    snapshot(folder, testModel("OFF/Wuson.off"), &inward, {}, 320, 240);
    snapshot(folder, folder / "outward.off", &outward, {}, 320, 240);
    const double a = meanBrightness(inward), b = meanBrightness(outward);
    ASSERT_GT(b, 0.0);
    EXPECT_NEAR(a / b, 1.0, 0.05) << a << " against " << b;
}

/* ---- Materials ---------------------------------------------------------- */

double brightnessOf(std::uint32_t p) {
    return (channel(p, 16) + channel(p, 8) + channel(p, 0)) / 3.0;
}

/* The brightest of the model's pixels and where it is against the middle
 * of the model's pixels (x right, y down), and the mean of those at its
 * rim (the model's pixels next to the background). */
struct Spread {
    double brightest = 0.0, rim = 0.0;
    double brightestRight = 0.0, brightestDown = 0.0;
};

Spread spreadOf(const Picture& picture) {
    Spread spread;
    double rimSum = 0.0, sumX = 0.0, sumY = 0.0;
    int rimCount = 0, count = 0, brightestX = 0, brightestY = 0;
    for (int y = 1; y + 1 < picture.height; ++y) {
        for (int x = 1; x + 1 < picture.width; ++x) {
            const std::uint32_t p = pixelAt(picture, x, y);
            if (p == kBackgroundRgb) {
                continue;
            }
            sumX += x, sumY += y, ++count;
            if (brightnessOf(p) > spread.brightest) {
                spread.brightest = brightnessOf(p);
                brightestX = x, brightestY = y;
            }
            /* Two pixels in from the edge: past the antialiased border. */
            const bool nearEdge =
                pixelAt(picture, std::max(0, x - 3), y) == kBackgroundRgb ||
                pixelAt(picture, std::min(picture.width - 1, x + 3), y) == kBackgroundRgb;
            const bool onEdge = pixelAt(picture, x - 1, y) == kBackgroundRgb ||
                                pixelAt(picture, x + 1, y) == kBackgroundRgb;
            if (nearEdge && !onEdge) {
                rimSum += brightnessOf(p);
                ++rimCount;
            }
        }
    }
    spread.rim = rimCount > 0 ? rimSum / rimCount : 0.0;
    if (count > 0) {
        spread.brightestRight = brightestX - sumX / count;
        spread.brightestDown = brightestY - sumY / count;
    }
    return spread;
}

/* Looking down -z from 4 units away at the origin, 2.4 x 1.8 units seen
 * there: the 2 x 2 squares fill the middle of the picture. */
const char kHeadOn[] = "camview1 p 0 0 4 0 0 0 0 1 0 -0.3 0.3 -0.225 0.225 1 10";

std::string metalRough(double metallic, double roughness) {
    return "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.9,0.9,0.9,1],\"metallicFactor\":" +
           std::to_string(metallic) + ",\"roughnessFactor\":" + std::to_string(roughness) + "}}";
}

TEST_F(ModelViewer, APolishedMetalSphereHasAHighlightAndARoughOneIsFlatter) {
    Folder folder;
    Spread spreads[2];
    const double roughness[2] = {0.15, 1.0};
    for (int i = 0; i < 2; ++i) {
        GltfMesh sphere = gltfSphere();
        sphere.material = metalRough(1.0, roughness[i]);
        const std::string path = folder / ("sphere" + std::to_string(i) + ".gltf");
        std::ofstream(path) << gltfText({sphere});
        Picture picture;
        snapshot(folder, path, &picture, {}, 240, 240);
        spreads[i] = spreadOf(picture);
    }
    const Spread& polished = spreads[0];
    const Spread& rough = spreads[1];
    EXPECT_GT(polished.brightest, 1.5 * polished.rim) << polished.brightest << " " << polished.rim;
    /* The key light is above the camera and to its left. */
    EXPECT_LT(polished.brightestRight, 0.0) << polished.brightestRight;
    EXPECT_LT(polished.brightestDown, 0.0) << polished.brightestDown;
    EXPECT_LT(rough.brightest - rough.rim, 0.6 * (polished.brightest - polished.rim))
        << "rough " << rough.brightest << " " << rough.rim << ", polished " << polished.brightest
        << " " << polished.rim;
}

TEST_F(ModelViewer, ANormalMapVariesTheShadingAcrossAFlatSquare) {
    /* The left half of the map leans its normals left, the right half
     * right; without the map the square is all but even. */
    Folder folder;
    std::vector<std::uint32_t> normals(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            normals[std::size_t(y * 64 + x)] = x < 32 ? 0x2080B4FFu : 0xDF80B4FFu;
        }
    }
    ASSERT_TRUE(writeRgbaPng(folder / "normals.png", 64, 64, normals));
    double difference[2] = {0, 0};
    for (int mapped = 0; mapped < 2; ++mapped) {
        GltfMesh square = gltfSquare(2.0f);
        /* glTF's default material is a white rough metal; this is a matte
         * white one. */
        const std::string matte = "\"pbrMetallicRoughness\":{\"metallicFactor\":0}";
        square.material =
            mapped ? "{" + matte + ",\"normalTexture\":{\"index\":0}}" : "{" + matte + "}";
        const std::string path = folder / ("square" + std::to_string(mapped) + ".gltf");
        std::ofstream(path) << gltfText(
            {square},
            mapped ? ",\"textures\":[{\"source\":0}],\"images\":[{\"uri\":\"normals.png\"}]" : "");
        Picture picture;
        snapshot(folder, path, &picture, {"--view", kHeadOn});
        difference[mapped] = std::abs(brightnessOf(pixelAt(picture, 60, 60)) -
                                      brightnessOf(pixelAt(picture, 100, 60)));
    }
    EXPECT_LT(difference[0], 6.0);
    EXPECT_GT(difference[1], 12.0) << "the normal map changes nothing";
}

TEST_F(ModelViewer, AnEmissiveSquareShowsItsColourWithoutAnyLight) {
    Folder folder;
    GltfMesh square = gltfSquare(2.0f);
    square.material =
        "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[0,0,0,1],\"metallicFactor\":0,"
        "\"roughnessFactor\":1},\"emissiveFactor\":[1.0,0.3,0.0]}";
    const std::string path = folder / "glow.gltf";
    std::ofstream(path) << gltfText({square});
    Picture picture;
    snapshot(folder, path, &picture);
    const std::uint32_t centre = pixelAt(picture, 80, 60);
    /* Linear (1, 0.3, 0) is sRGB (255, 149, 0), plus the little the black
     * base reflects. */
    EXPECT_GE(channel(centre, 16), 235) << std::hex << centre;
    EXPECT_NEAR(channel(centre, 8), 149, 20) << std::hex << centre;
    EXPECT_LT(channel(centre, 0), 50) << std::hex << centre;
}

TEST_F(ModelViewer, ABlendedSquareShowsWhatLiesBehindIt) {
    /* A red square, and in front of it a blue one of half opacity. */
    Folder folder;
    GltfMesh back = gltfSquare(2.0f), front = gltfSquare(1.0f);
    back.material = "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.8,0.02,0.02,1]}}";
    front.material =
        "{\"pbrMetallicRoughness\":{\"baseColorFactor\":[0.02,0.02,0.8,0.5]},\"alphaMode\":"
        "\"BLEND\"}";
    front.at[2] = 0.5f;
    /* The front square listed first, so a renderer that draws in file order
     * hides the red behind it from the depth test. */
    const std::string path = folder / "glass.gltf";
    std::ofstream(path) << gltfText({front, back});
    Picture picture;
    snapshot(folder, path, &picture, {"--view", kHeadOn});
    const std::uint32_t both = pixelAt(picture, 80, 60), redOnly = pixelAt(picture, 80, 20);
    EXPECT_GT(channel(both, 16), 60) << "no red through the blue: " << std::hex << both;
    EXPECT_GT(channel(both, 0), 60) << "no blue over the red: " << std::hex << both;
    EXPECT_LT(channel(redOnly, 0), 40) << std::hex << redOnly;
}

/* ---- Settings and the file's cameras ----------------------------------- */

TEST_F(ModelViewer, TheBackgroundAndThePointSizeAreTheOptionsOrTheConfigurationFiles) {
    struct Case {
        const char* config; /* the configuration file's text, or none */
        std::vector<std::string> options;
        std::uint32_t background;
        double pointsAgainstDefault; /* drawn pixels against the default's, at least */
        double pointsAtMost;
        const char* warning; /* a part of the one warning, or none */
    };
    const Case cases[] = {
        {nullptr, {}, kBackgroundRgb, 1.0, 1.0, nullptr},
        {nullptr, {"--background", "#102030"}, 0x102030, 1.0, 1.0, nullptr},
        {nullptr, {"--point-size", "9"}, kBackgroundRgb, 3.0, 1e9, nullptr},
        {"# mine\nbackground = #405060  # grey-blue\npoint-size=1\n",
         {},
         0x405060,
         0.0,
         0.6,
         nullptr},
        {"background = #405060\n", {"--background", "102030"}, 0x102030, 1.0, 1.0, nullptr},
        {"point-size = 200\nbackground = #405060\n", {}, 0x405060, 1.0, 1.0, "config:1:"},
        {"colour: red\n", {}, kBackgroundRgb, 1.0, 1.0, "config:1:"},
    };
    /* A cloud of 20 x 20 points, far enough apart not to touch. */
    std::string cloud =
        "ply\nformat ascii 1.0\nelement vertex 400\nproperty float x\n"
        "property float y\nproperty float z\nend_header\n";
    for (int i = 0; i < 400; ++i) {
        cloud += std::to_string(i % 20) + " " + std::to_string(i / 20) + " 0\n";
    }
    int defaultPoints = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config != nullptr ? c.config : "no configuration file");
        Folder folder;
        if (c.config != nullptr) {
            mkdir((folder / "config").c_str(), 0700);
            mkdir((folder / "config/model_viewer").c_str(), 0700);
            std::ofstream(folder / "config/model_viewer/config") << c.config;
        }
        std::vector<std::string> args = {"--snapshot", folder / "shot.png", "--size", "320x240"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        std::ofstream(folder / "cloud.ply") << cloud;
        args.push_back(folder / "cloud.ply");
        Viewer viewer(folder, args);
        ASSERT_EQ(viewer.wait(), 0) << viewer.err();
        if (c.warning != nullptr) {
            const std::vector<std::string> lines = linesOf(viewer.err());
            ASSERT_EQ(lines.size(), 1u) << viewer.err();
            EXPECT_NE(lines[0].find(c.warning), std::string::npos) << lines[0];
        } else {
            EXPECT_EQ(viewer.err(), "");
        }
        Picture picture;
        ASSERT_TRUE(readPng(folder / "shot.png", &picture));
        EXPECT_EQ(pixelAt(picture, 0, 0), c.background) << std::hex << pixelAt(picture, 0, 0);
        int points = 0;
        for (const std::uint32_t p : picture.pixels) {
            points += p != c.background;
        }
        if (defaultPoints == 0) {
            defaultPoints = points;
            ASSERT_GT(points, 0);
        }
        EXPECT_GE(points, c.pointsAgainstDefault * defaultPoints) << points;
        EXPECT_LE(points, c.pointsAtMost * defaultPoints) << points;
    }
}

TEST_F(ModelViewer, TheFilesCameraIsTheViewDrawnAndOneItLacksIsRefused) {
    /* A square of side 1 at the origin, and a camera 4 units in front of it
     * whose vertical angle sees 1.8 units there: the square spans 1 / 1.8
     * of the picture's height, in its middle. */
    Folder folder;
    const std::string path = folder / "framed.gltf";
    const double yfov = 2.0 * std::atan(0.9 / 4.0);
    std::ofstream(path) << gltfText(
        {gltfSquare(1.0f)},
        ",\"cameras\":[{\"type\":\"perspective\",\"perspective\":{\"yfov\":" +
            std::to_string(yfov) + ",\"aspectRatio\":1.3333,\"znear\":0.1,\"zfar\":100}}]",
        ",{\"camera\":0,\"translation\":[0,0,4]}");
    /* The camera's node is not one the scene lists; list it. */
    std::string text = readFile(path);
    text.replace(text.find("\"nodes\":[0]"), 11, "\"nodes\":[0,1]");
    std::ofstream(path) << text;
    Picture picture;
    snapshot(folder, path, &picture, {"--camera", "0"}, 320, 240);
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (pixelAt(picture, x, y) != kBackgroundRgb) {
                top = top < 0 ? y : top, bottom = y;
                left = left < 0 || x < left ? x : left, right = std::max(right, x);
            }
        }
    }
    EXPECT_NEAR(bottom + 1 - top, 240.0 / 1.8, 3.0);
    EXPECT_NEAR(right + 1 - left, 240.0 / 1.8, 3.0) << "the square drawn out of shape";
    EXPECT_NEAR((top + bottom + 1) / 2.0, 120.0, 2.0);
    EXPECT_NEAR((left + right + 1) / 2.0, 160.0, 2.0);

    Viewer refused(folder, {"--snapshot", folder / "no.png", "--camera", "1", path});
    EXPECT_EQ(refused.wait(), 1);
    EXPECT_NE(refused.err().find("--camera 1"), std::string::npos) << refused.err();
    EXPECT_NE(refused.err().find("1 usable camera"), std::string::npos) << refused.err();
}

/* ---- Animation ---------------------------------------------------------- */

/* The height of what is drawn, in pixels. */
int drawnHeight(const Picture& picture) {
    int top = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (pixelAt(picture, x, y) != kBackgroundRgb) {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
    }
    return top < 0 ? 0 : bottom + 1 - top;
}

TEST_F(ModelViewer, AMorphTargetPosesTheModelAsItsWeightsKeysSayAtEachTime) {
    /* A square of side 0.5 whose one target raises its top edge by 0.5; the
     * target's weight goes from 0 at 0 s to 1 at 2 s. Seen head on, the
     * square is 1, 1.5 and 2 times as tall at 0, 1 and 2 s as at rest, and
     * stays so past the end. */
    Folder folder;
    GltfMesh square = gltfSquare(0.5f);
    square.at[1] = -0.25f;
    square.targets = {{0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0}};
    const std::string path = folder / "rising.gltf";
    std::ofstream(path) << gltfText(
        {square},
        ",\"animations\":[{\"name\":\"rise\",\"channels\":[{\"sampler\":0,\"target\":{\"node\":0,"
        "\"path\":\"weights\"}}],\"samplers\":[{\"input\":@0,\"output\":@1,"
        "\"interpolation\":\"LINEAR\"}]}]",
        "", {{0.0f, 2.0f}, {0.0f, 1.0f}});
    struct Case {
        const char* time;
        double times;
    };
    double rest = 0.0;
    for (const Case& c : {Case{"0", 1.0}, Case{"1", 1.5}, Case{"2", 2.0}, Case{"7", 2.0}}) {
        SCOPED_TRACE(c.time);
        Picture picture;
        snapshot(folder, path, &picture, {"--view", kHeadOn, "--animation", "0", "--time", c.time});
        const int height = drawnHeight(picture);
        rest = rest > 0.0 ? rest : height;
        ASSERT_GT(rest, 10.0);
        EXPECT_NEAR(height / rest, c.times, 0.05) << height << " against " << rest;
    }
}

TEST_F(ModelViewer, ASkinnedModelBendsAsItsBonesTurn) {
    /* simple_skin's upper bone turns through 90 degrees and back in 5.5 s:
     * the strip is straight at 0 s and bent at 1.5 s. */
    Folder folder;
    const std::string path = testModel("glTF2/simple_skin/simple_skin.gltf");
    Picture rest, bent, again;
    snapshot(folder, path, &rest, {"--time", "0"});
    snapshot(folder, path, &bent, {"--time", "1.5"});
    snapshot(folder, path, &again, {"--animation", "0", "--time", "0"});
    EXPECT_EQ(rest.pixels, again.pixels);
    int differing = 0;
    for (std::size_t i = 0; i < rest.pixels.size(); ++i) {
        differing += rest.pixels[i] != bent.pixels[i];
    }
    EXPECT_GT(differing, int(rest.pixels.size() / 20)) << "the bones moved nothing";
}

TEST_F(ModelViewer, AnAnimationTheFileLacksIsRefused) {
    Folder folder;
    struct Case {
        const char* file;
        std::vector<std::string> options;
        const char* said;
    };
    const Case cases[] = {
        {"glTF2/simple_skin/simple_skin.gltf", {"--animation", "1"}, "has 1 animation"},
        {"PLY/cube.ply", {"--time", "1"}, "has 0 animations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args = {"--snapshot", folder / "no.png"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(testModel(c.file));
        Viewer viewer(folder, args);
        EXPECT_EQ(viewer.wait(), 1);
        EXPECT_NE(viewer.err().find(c.said), std::string::npos) << viewer.err();
    }
    Viewer wrong(folder, {"--time", "-1", testModel("PLY/cube.ply")}, false);
    EXPECT_EQ(wrong.wait(), 2);
}

/* ---- The desktop ---------------------------------------------------------- */

std::string desktopFile(const std::string& name) {
    return std::string(MODEL_VIEWER_DESKTOP_DIR) + "/" + name;
}

/* The value of `key` in a desktop-entry style file, or empty. */
std::string entryValue(const std::string& path, const std::string& key) {
    for (const std::string& line : linesOf(readFile(path))) {
        if (line.rfind(key + "=", 0) == 0) {
            return line.substr(key.size() + 1);
        }
    }
    return "";
}

std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

TEST(DesktopEntry, IsValidAndEachOfItsTypesIsKnown) {
    const std::string entry = desktopFile("model-viewer.desktop");
    if (std::system("command -v desktop-file-validate >/dev/null") != 0) {
        GTEST_SKIP() << "no desktop-file-validate (Debian package desktop-file-utils)";
    }
    EXPECT_EQ(std::system(("desktop-file-validate '" + entry + "'").c_str()), 0);
    /* Each type is the shared MIME database's or one this program adds. */
    const std::string known = readFile("/usr/share/mime/packages/freedesktop.org.xml") +
                              readFile(desktopFile("model-viewer.xml"));
    const std::vector<std::string> types = splitOn(entryValue(entry, "MimeType"), ';');
    EXPECT_GT(types.size(), 20u);
    for (const std::string& type : types) {
        EXPECT_NE(known.find("type=\"" + type + "\""), std::string::npos) << type;
    }
    for (const std::string& type :
         splitOn(entryValue(desktopFile("model-viewer.thumbnailer"), "MimeType"), ';')) {
        EXPECT_NE(std::find(types.begin(), types.end(), type), types.end())
            << type << ": thumbnailed but not opened";
    }
}

TEST_F(ModelViewer, TheThumbnailerEntryWritesASquarePictureOfTheStartView) {
    /* The command as a file manager runs it: %s the size, %i the file, %o
     * the picture. */
    std::vector<std::string> command =
        splitOn(entryValue(desktopFile("model-viewer.thumbnailer"), "Exec"), ' ');
    ASSERT_FALSE(command.empty());
    ASSERT_EQ(command[0], "model_viewer");
    Folder folder;
    const std::string model = testModel("Collada/duck.dae");
    std::vector<std::string> args(command.begin() + 1, command.end());
    for (std::string& arg : args) {
        arg = arg == "%s" ? "128" : arg == "%i" ? model : arg == "%o" ? folder / "thumb.png" : arg;
    }
    Viewer viewer(folder, args);
    ASSERT_EQ(viewer.wait(), 0) << viewer.err();
    Picture thumbnail, snapshot;
    ASSERT_TRUE(readPng(folder / "thumb.png", &thumbnail));
    EXPECT_EQ(thumbnail.width, 128);
    EXPECT_EQ(thumbnail.height, 128);
    Viewer same(folder, {"--snapshot", folder / "shot.png", "--size", "128x128", model});
    ASSERT_EQ(same.wait(), 0) << same.err();
    ASSERT_TRUE(readPng(folder / "shot.png", &snapshot));
    EXPECT_EQ(thumbnail.pixels, snapshot.pixels) << "not the start view";
}

}  // namespace
