// What the content loaders refuse: numbers a double or a float cannot hold, values outside sane
// ranges, deep nesting, level files with absurd numbers or that are not regular files; and a
// mutation run over the shipped files, each mutant loading soundly or refused with a message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "content/content_dir.h"
#include "content/json_reader.h"
#include "content/level_data.h"
#include "content/vehicle_catalogue.h"

namespace game {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ShippedLevel() {
    return ReadAll(ContentDir() / "levels" / "level_01.json");
}

// `text` with the first occurrence of `from` replaced by `to`.
std::string With(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// A vehicle file of one rally and one retro vehicle, with `field` set to `value` in the first.
std::string OneVehicle(const std::string& field = "", const std::string& value = "") {
    std::string v = R"("name": "A", "body": [2, 1.5, 4], "mass": 1000, "engineForce": 5000,
        "topSpeed": 100, "steeringLock": 30, "colors": {"body": "#FFFFFF"})";
    const std::string first = field.empty() ? v : v + ", \"" + field + "\": " + value;
    return R"({"rally": [{)" + first + R"(}], "retro": [{)" + v + "}]}";
}

TEST(ContentLimits, NumbersAndRangesAreRefusedNamingTheFieldAndWhy) {
    struct Case {
        const char* name;
        bool vehicles;  // else a level
        std::string text;
        const char* message;  // what the error starts with
    };
    const std::string level = ShippedLevel();
    const Case cases[] = {
        {"double overflow in a level", false, With(level, "\"yaw\": 0", "\"yaw\": 1e999"),
         "x.json: (file): expected JSON, "},
        {"double overflow in vehicles", true, OneVehicle("grip", "-1e999"),
         "x.json: (file): expected JSON, "},
        {"float overflow", true, OneVehicle("clearance", "1e39"),
         "x.json: rally[0].clearance: expected a number from 0 to 2, found 1e+39, which a float "
         "cannot hold"},
        {"huge negative mass", true, With(OneVehicle(), "\"mass\": 1000", "\"mass\": -1e308"),
         "x.json: rally[0].mass: expected a number from 100 to 100000, found -1e+308, which a "
         "float cannot hold"},
        {"mass out of range", true, With(OneVehicle(), "\"mass\": 1000", "\"mass\": 1e7"),
         "x.json: rally[0].mass: expected a number from 100 to 100000, found 1e+07"},
        {"top speed out of range", true,
         With(OneVehicle(), "\"topSpeed\": 100", "\"topSpeed\": 5000"),
         "x.json: rally[0].topSpeed: expected a number from 20 to 400, found 5000"},
        {"huge body", true, With(OneVehicle(), "[2, 1.5, 4]", "[2, 1e20, 4]"),
         "x.json: rally[0].body[1]: expected a number from 0.001 to 10000, found 1e+20"},
        {"float overflow in a vector", false,
         With(level, "\"position\": [", "\"position\": [1e39, "),
         "x.json: start.position: expected an array of 3 numbers"},
        {"vector element of another kind", true, With(OneVehicle(), "[2, 1.5, 4]", "[2, \"a\", 4]"),
         "x.json: rally[0].body[1]: expected a number from 0.001 to 10000, found a string"},
        {"coordinate far away", false,
         With(level, "\"position\": [", "\"position\": [1e6, 0, 0], \"was\": ["),
         "x.json: start.position[0]: expected a number from -100000 to 100000, found 1e+06"},
        {"whole number beyond an int", false,
         With(level, "\"obstacles\": [",
              "\"obstacles\": [{\"shape\": \"box\", \"position\": [0, 0, 0], \"size\": [1, 1, 1], "
              "\"color\": \"#FFFFFF\", \"repeat\": {\"count\": 99999999999, \"step\": [0, 0, "
              "1]}}, "),
         "x.json: obstacles[0].repeat.count: expected a whole number from 1 to 200, found "
         "99999999999"},
        {"deep nesting", true, std::string(100000, '[') + std::string(100000, ']'),
         "x.json: (file): expected at most 32 levels of nesting"},
        {"too big", true, std::string(kMaxContentBytes + 1, ' '),
         "x.json: (file): expected at most 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        if (c.vehicles) {
            EXPECT_FALSE(VehicleCatalogue::Parse(c.text, "x.json", error));
        } else {
            EXPECT_FALSE(ParseLevel(c.text, "x.json", error));
        }
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

// A folder of level files: absurd numbers and files that are not regular files are refused
// with a message each; the good level loads.
TEST(ContentLimits, LevelFilesAreBoundedInNumberAndKind) {
    const fs::path dir =
        fs::temp_directory_path() / ("trailpark_limits_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string good = ShippedLevel();
    std::ofstream(dir / "level_01.json") << good;
    std::ofstream(dir / "level_99999999999.json") << good;
    std::ofstream(dir / "level_20000000.json") << good;
    std::ofstream(dir / "level_1000.json") << good;
    fs::create_symlink("/dev/zero", dir / "level_02.json");
    fs::create_directories(dir / "level_03.json");
    const LevelLibrary lib = LevelLibrary::Load(dir);
    fs::remove_all(dir);

    EXPECT_EQ(lib.Count(), 1);
    std::vector<std::string> errors = lib.Errors();
    std::sort(errors.begin(), errors.end());
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_EQ(errors[0].rfind("level_02.json: (file): expected a regular file", 0), 0u)
        << errors[0];
    EXPECT_EQ(errors[1].rfind("level_03.json: (file): expected a regular file", 0), 0u)
        << errors[1];
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_NE(errors[i].find(": (file): expected a level number from 1 to 999"),
                  std::string::npos)
            << errors[i];
    }
}

// ---- mutants of the shipped files ----------------------------------------------------------

// Deterministic mutations: the raw output of a seeded Mersenne twister, the same everywhere.
class Mutator {
  public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    std::string Mutate(std::string text) {
        const int edits = 1 + static_cast<int>(Next(3));
        for (int i = 0; i < edits && !text.empty(); ++i) {
            const std::size_t at = Next(text.size());
            switch (Next(6)) {
                case 0:
                    ReplaceNumber(text, at);
                    break;
                case 1:
                    text.erase(at, 1 + Next(8));
                    break;
                case 2:
                    text.insert(at, 1, kBytes[Next(sizeof kBytes - 1)]);
                    break;
                case 3:
                    text.insert(at, std::string(1 + Next(64), Next(2) ? '[' : '{'));
                    break;
                case 4:
                    text.resize(at);
                    break;
                default:
                    text[at] = static_cast<char>(Next(256));
                    break;
            }
        }
        return text;
    }

  private:
    static constexpr char kBytes[] = "[]{}\",:-.e0123456789tfn";
    static constexpr const char* kNumbers[] = {"1e999", "-1e999", "1e39",        "-1e308", "0",
                                               "-1",    "1e10",   "99999999999", "1e-50",  "NaN",
                                               "\"7\"", "null",   "[]",          "{}",     "3.5"};

    std::size_t Next(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

    // Replaces the number at or after `at` with an awkward value.
    void ReplaceNumber(std::string& text, std::size_t at) {
        const auto start = text.find_first_of("-0123456789", at);
        if (start == std::string::npos) return;
        const auto end = text.find_first_not_of("-+.eE0123456789", start);
        text.replace(start, (end == std::string::npos ? text.size() : end) - start,
                     kNumbers[Next(std::size(kNumbers))]);
    }

    std::mt19937 rng_;
};

bool Finite(engine::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What a level that loads may hold: finite numbers, sizes above 0, speeds above 0.
void ExpectSound(const LevelData& l) {
    EXPECT_TRUE(Finite(l.startPosition));
    for (const auto* list : {&l.ground, &l.obstacles}) {
        for (const ShapeData& s : *list) {
            EXPECT_TRUE(Finite(s.position) && Finite(s.rotation) && Finite(s.size));
            EXPECT_TRUE(s.size.x > 0 && s.size.y > 0 && s.size.z > 0);
        }
    }
    for (const auto& m : l.movers)
        EXPECT_GT(m.speed, 0);
    EXPECT_GT(l.solutionSpeed, 0);
    EXPECT_GE(l.solution.size(), 2u);
}

void ExpectSound(const VehicleCatalogue& c) {
    for (int mode : {1, 2}) {
        for (const VehicleEntry& v : c.Set(mode)) {
            EXPECT_TRUE(Finite(v.setup.bodySize));
            EXPECT_GE(v.setup.mass, 100);
            EXPECT_LE(v.setup.topSpeedKmh, 400);
            EXPECT_TRUE(std::isfinite(v.setup.tireGrip) && std::isfinite(v.setup.brakeForce));
        }
    }
}

// Thousands of mutants of every shipped level and of the vehicle file: each either loads with
// sound values or is refused with a message that names its file; none crashes (the sanitizer
// build runs this too).
// The shipped files in a fixed order, so each keeps its seed as files are added.
std::vector<fs::path> ShippedFiles() {
    std::vector<fs::path> files{ContentDir() / "vehicles.json"};
    for (const auto& e : fs::directory_iterator(ContentDir() / "levels"))
        files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// One case per shipped file, so the run spreads over the test runner's jobs (the sanitizer
// build is slow enough that the whole set in one case outlasts its time limit).
class ContentMutants : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ContentMutants, EveryMutantLoadsSoundlyOrIsRefusedWithAMessage) {
    const std::size_t f = GetParam();
    const fs::path file = ShippedFiles().at(f);
    const std::string name = file.filename().string();
    const std::string original = ReadAll(file);
    const bool vehicles = name == "vehicles.json";
    constexpr int kMutantsPerFile = 500;
    int loaded = 0, refused = 0;
    Mutator mutator(static_cast<std::uint32_t>(1000 + f));
    for (int i = 0; i < kMutantsPerFile; ++i) {
        const std::string mutant = mutator.Mutate(original);
        std::string error;
        bool ok = false;
        if (vehicles) {
            const auto c = VehicleCatalogue::Parse(mutant, name, error);
            if ((ok = c.has_value())) ExpectSound(*c);
        } else {
            const auto l = ParseLevel(mutant, name, error);
            if ((ok = l.has_value())) ExpectSound(*l);
        }
        if (ok) {
            ++loaded;
        } else {
            ++refused;
            ASSERT_EQ(error.rfind(name + ": ", 0), 0u) << "mutant " << i << ": " << error;
        }
        if (HasFailure()) {
            ADD_FAILURE() << name << " mutant " << i;
            return;
        }
    }
    // The mix says the mutants reach both sides of the loader.
    EXPECT_GT(loaded, 0) << name;
    EXPECT_GT(refused, loaded) << name;
}

INSTANTIATE_TEST_SUITE_P(ShippedFiles, ContentMutants,
                         ::testing::Range(std::size_t{0}, ShippedFiles().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string n = ShippedFiles().at(info.param).stem().string();
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
}  // namespace game
