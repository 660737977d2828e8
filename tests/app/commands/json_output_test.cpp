// info --json and scene info --json: both valid by the schema the README documents, for the
// default texture and for a scene with keys and sub-maps, and holding what the texture holds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "tests/app/schema_errors.h"
#include "support/child_process.h"
#include "support/little_endian.h"
#include "support/temp_folder.h"

namespace {
using nlohmann::json;

// Runs lumatide-host, keeps its stdout in file and gives it parsed.
json RunJson(const TempFolder& folder, const std::vector<std::string>& args, const std::string& file) {
  const ProcessRun run = RunHost(args, folder.Path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  {
    std::FILE* out = std::fopen((folder / file).c_str(), "wb");
    EXPECT_NE(out, nullptr);
    if (out) {
      std::fwrite(run.out.data(), 1, run.out.size(), out);
      std::fclose(out);
    }
  }
  EXPECT_EQ(SchemaErrors(folder, LUMATIDE_JSON_SCHEMA, file), "") << run.out;
  return json::parse(run.out, nullptr, false);
}

const json& Parameter(const json& object, const std::string& name) {
  for (const json& p : object.at("parameters")) {
    if (p.at("name") == name) return p;
  }
  throw std::runtime_error("no parameter " + name);
}

TEST(InfoJson, DescribesTheDefaultTexture) {
  TempFolder folder;
  const json info = RunJson(folder, {"info", "--json"}, "info.json");
  ASSERT_FALSE(info.is_discarded());
  EXPECT_EQ(info["library"]["version"], 110);
  ASSERT_EQ(info["classes"].size(), 1u);
  EXPECT_EQ(info["texture_class"], 0);
  const json& texture = info["classes"][0];
  EXPECT_EQ(texture["class_id"], json({"0x0AD22FBE", "0x44F54C8D"}));
  const json& objects = texture["objects"];
  // The texture, its coordinates with their parameters, and its own parameters.
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0]["references"][1]["object"], 3);
  EXPECT_EQ(objects[1]["mapping"], json({{"offset", {0, 0}}, {"tiling", {1, 1}}, {"angle", 0}}));
  EXPECT_EQ(Parameter(objects[2], "Angle")["value"], 0);
  EXPECT_EQ(objects[0]["sub_maps"][0], json({{"slot", 0}, {"name", "High"}, {"object", nullptr}, {"map", nullptr}}));
  const json& high = Parameter(objects[3], "OFF");
  // The defaults as --set takes them, and their sRGB hex: 0.8 is 0xe7 (231.1) through the curve.
  EXPECT_EQ(high["value"], json({{"rgb", {0.8, 0.2, 0.7}}, {"hex", "#e77cda"}}));
  EXPECT_EQ(high["default"], high["value"]);
  // The panel's words beside the texture's, and a color's channels as --set takes them.
  EXPECT_EQ(high["label"], "High");
  EXPECT_EQ(high["range"], json({{"min", 0}, {"max", 1}}));
  EXPECT_EQ(Parameter(objects[3], "UX Iter")["label"], "UX Iterations");
  EXPECT_EQ(Parameter(objects[3], "UX Phase")["label"], "UX Phase");
  EXPECT_EQ(Parameter(objects[3], "UX Phase")["value"], 1.5);
  EXPECT_EQ(Parameter(objects[3], "VY Iter")["keys"], json::array());
}

TEST(SceneInfoJson, DescribesKeysAndSubMaps) {
  TempFolder folder;
  ASSERT_EQ(RunHost({"scene", "save", "s.lts", "--map", "high=checker", "--map", "low=lumatide",
                     "--key", "ux-phase@0=0.5", "--key", "ux-phase@4800=3", "--key", "low@80=#ff8000",
                     "--set", "high=0.1875,0,0.9375", "--quiet"},
                    folder.Path())
                .status,
            0);
  // A scene an older version wrote, with a color outside [0, 1] that --set now refuses.
  std::string bytes = folder.Read("s.lts");
  ASSERT_EQ(ReplaceFloats(bytes, 0.1875f, 2.0f), 1);
  ASSERT_EQ(ReplaceFloats(bytes, 0.9375f, -1.0f), 1);
  std::ofstream(folder / "s.lts", std::ios::binary) << bytes;
  const json scene = RunJson(folder, {"scene", "info", "s.lts", "--json"}, "scene.json");
  ASSERT_FALSE(scene.is_discarded());
  EXPECT_EQ(scene["scene"], "s.lts");
  const json& objects = scene["objects"];
  ASSERT_EQ(objects.size(), 12u);  // three maps, each with coordinates and two blocks
  const json& root = objects[0];
  EXPECT_EQ(root["sub_maps"][0]["name"], "High");
  EXPECT_EQ(objects[root["sub_maps"][0]["object"].get<int>()]["type"], "Checker");
  EXPECT_EQ(root["sub_maps"][1]["map"], "Map #3 (Lumatide)");
  EXPECT_EQ(objects[root["sub_maps"][1]["object"].get<int>()]["type"], "Lumatide");

  const json& block = objects[root["references"][1]["object"].get<int>()];
  EXPECT_EQ(Parameter(block, "UX Phase")["keys"],
            json::parse(R"([{"ticks": 0, "frame": 0.0, "value": 0.5},
                            {"ticks": 4800, "frame": 30.0, "value": 3.0}])"));
  EXPECT_EQ(Parameter(block, "UX Phase")["default"], 1.5);
  const json& low = Parameter(block, "ON");
  ASSERT_EQ(low["keys"].size(), 1u);
  EXPECT_EQ(low["keys"][0]["frame"], 0.5);
  EXPECT_EQ(low["keys"][0]["value"]["hex"], "#ff8000");
  // A channel outside [0, 1] is kept, and has no hex color.
  EXPECT_EQ(Parameter(block, "OFF")["value"], json({{"rgb", {2.0, 0.0, -1.0}}, {"hex", nullptr}}));
  // The checker's defaults are the checker's own.
  const json& checker = objects[root["sub_maps"][0]["object"].get<int>()];
  const json& checkerBlock = objects[checker["references"][1]["object"].get<int>()];
  EXPECT_EQ(Parameter(checkerBlock, "Color 2")["default"]["hex"], "#ffffff");
}
}  // namespace
