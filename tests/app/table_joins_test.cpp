// The tables that describe one thing twice, joined: the README's settings table and the
// settings key table. A row changed in one and not the other fails here.

#include <gtest/gtest.h>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <climits>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "settings/settings_keys.h"

namespace lum {
namespace {

// --- the README's settings table ---

struct ReadmeSetting {
    std::string section;
    std::string key;
    std::optional<std::string> value;  // the default as written: a number or "text"
    std::optional<std::pair<int, int>> range;
};

std::vector<std::string> ReadmeLines() {
    std::ifstream in(std::string(LUM_SOURCE_DIR) + "/README.md");
    EXPECT_TRUE(in.good()) << "README.md cannot be read";
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Rows "| `[Section]` | `Key` words (default, lowest..highest), ... |" of one section each.
// The default opens the parenthesis after the key: a number or a quoted text.
std::vector<ReadmeSetting> ReadmeSettings() {
    static const std::regex row(R"(^\| `\[([^\]]+)\]` \| (.*) \|$)");
    static const std::regex item(R"(`([^`]+)`[^`(]*(\(([^)]*)\))?)");
    static const std::regex value(R"(^\s*(-?[0-9]+|"[^"]*"))");
    static const std::regex range(R"((-?[0-9]+)\.\.(-?[0-9]+))");
    std::vector<ReadmeSetting> settings;
    for (const std::string& line : ReadmeLines()) {
        std::smatch cells;
        if (!std::regex_match(line, cells, row))
            continue;
        const std::string section = cells[1];
        // [Extensions] has numbered keys and a reader of its own, not rows of the table.
        if (section == "Extensions")
            continue;
        const std::string keys = cells[2];
        for (auto it = std::sregex_iterator(keys.begin(), keys.end(), item); it != std::sregex_iterator(); ++it) {
            ReadmeSetting setting{section, (*it)[1], std::nullopt, std::nullopt};
            const std::string inside = (*it)[3];
            std::smatch found;
            if (std::regex_search(inside, found, value))
                setting.value = found[1];
            if (std::regex_search(inside, found, range))
                setting.range = std::pair{std::stoi(found[1]), std::stoi(found[2])};
            settings.push_back(setting);
        }
    }
    return settings;
}

std::string DefaultAsWritten(const SettingKey& row) {
    return row.type == SettingType::Text ? "\"" + std::string(row.text) + "\"" : std::to_string(row.number);
}

TEST(TableJoinsTest, EverySettingOfTheReadmeIsARowWithTheSameDefault) {
    const std::vector<ReadmeSetting> settings = ReadmeSettings();
    ASSERT_FALSE(settings.empty()) << "the README's settings table was not found";
    for (const ReadmeSetting& setting : settings) {
        const std::string name = "[" + setting.section + "] " + setting.key;
        const SettingKey* row = FindSettingKey(setting.section, setting.key);
        ASSERT_NE(row, nullptr) << name << " is not a row of the settings table";
        EXPECT_EQ(setting.section, row->section) << name;
        EXPECT_EQ(setting.key, row->key) << name;
        ASSERT_TRUE(setting.value) << name << " has no default in the README";
        EXPECT_EQ(*setting.value, DefaultAsWritten(*row)) << name;
        const bool ranged = row->lowest != INT_MIN || row->highest != INT_MAX;
        if (ranged || setting.range) {
            EXPECT_EQ(setting.range, std::pair(row->lowest, row->highest)) << name;
        }
    }
}

}  // namespace
}  // namespace lum
