/*
 * Loads tables from a folder: naming one JSON file also takes in the tables of the JSON files
 * beside it, while a text file there is ignored.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "Content.h"
#include "TempFolder.h"

namespace refserver::testing {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

TEST(Content, FeatureFilesBesideTheMainOneAddTheirTables) {
  TempFolder dir("content-");
  Write(dir.path() / "content.json", R"({"members": [{"id": 1}]})");
  Write(dir.path() / "notices.json", R"({"notices": [{"id": 9}, {"id": 8}]})");
  Write(dir.path() / "README.txt", "not a table");
  Content c = Content::Load((dir.path() / "content.json").string());
  EXPECT_EQ(c.List("members").size(), 1u);
  EXPECT_EQ(c.List("notices").size(), 2u);

  // A table may come from one file only, so a second members list, though empty, makes the load
  // throw.
  Write(dir.path() / "more.json", R"({"members": []})");
  EXPECT_THROW(Content::Load((dir.path() / "content.json").string()), std::runtime_error);
  // Overwriting the file removes the duplicate, leaving the top-level array as the cause.
  Write(dir.path() / "more.json", "[1, 2]");
  EXPECT_THROW(Content::Load((dir.path() / "content.json").string()), std::runtime_error);
}

TEST(Content, TheShippedTablesLoad) {
  Content c = Content::Load(Content::DefaultPath());
  EXPECT_FALSE(c.List("members").empty());
  EXPECT_FALSE(c.List("cards").empty());
}

}  // namespace
}  // namespace refserver::testing
