// The tables that describe one thing twice, joined: the key table of the editing view and
// the key texts of the command table, and the README's settings table and the settings
// key table. A row changed in one and not the other fails here.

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

#include "resources/command_table.h"
#include "settings/settings_keys.h"
#include "view/key_bindings.h"

namespace lum {
namespace {

struct Key {
    int key = 0;
    int modifiers = 0;
    bool operator==(const Key&) const = default;
};

// Shift+Tab arrives as Backtab and the keypad's Enter is Enter: the key table holds each in
// the form CommandForKey looks it up by.
Key Normalised(int key, Qt::KeyboardModifiers modifiers) {
    if (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier))
        key = Qt::Key_Backtab;
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    return {key, static_cast<int>(modifiers.toInt())};
}

// The keys of a command row's key text ("Ctrl+C, Ctrl+Ins", "Num++"), read the way the main
// window reads them for its accelerators.
std::vector<Key> KeysOfText(std::string_view text) {
    QString names = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    names.replace("Enter", "Return");
    std::vector<Key> keys;
    for (const QString& name : names.split(", ", Qt::SkipEmptyParts)) {
        const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
        EXPECT_EQ(sequence.count(), 1) << text;
        if (sequence.count() == 1)
            keys.push_back(Normalised(sequence[0].key(), sequence[0].keyboardModifiers()));
    }
    return keys;
}

TEST(TableJoinsTest, EveryBoundKeyIsInItsCommandsKeyText) {
    for (const KeyBinding& binding : KeyBindings()) {
        const CommandInfo* info = FindCommand(binding.command);
        ASSERT_NE(info, nullptr) << "key " << binding.key << " gives command " << binding.command
                                 << ", which has no row";
        const std::vector<Key> keys = KeysOfText(info->keys);
        const Key bound = Normalised(binding.key, binding.modifiers);
        EXPECT_NE(std::find(keys.begin(), keys.end(), bound), keys.end())
            << "key " << binding.key << " of command " << binding.command << " is not in \"" << info->keys << "\"";
    }
}

TEST(TableJoinsTest, EveryKeyOfACommandRowIsBoundToThatCommand) {
    int keysSeen = 0;
    for (const CommandInfo& info : CommandTable()) {
        for (const Key& key : KeysOfText(info.keys)) {
            ++keysSeen;
            EXPECT_EQ(CommandForKey(key.key, Qt::KeyboardModifiers::fromInt(key.modifiers)), info.id)
                << "\"" << info.keys << "\" of command " << info.id;
        }
    }
    EXPECT_GT(keysSeen, 0);  // the key texts were read at all
}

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
