// The shipped translations: every language has every key the game uses, the English file is the
// keys' own text, the font chain draws every glyph, and the HUD's labels hold every translation.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

#include "HeadlessWorld.h"
#include "host/content/AssetDatabase.h"
#include "host/content/ContentLoader.h"
#include "host/content/ObjectTemplate.h"
#include "host/files/Preferences.h"
#include "host/render/Font.h"
#include "host/ui/RectTransform.h"
#include "localization/GameLanguages.h"
#include "localization/GameTexts.h"
#include "localization/LocalizationCsv.h"
#include "localization/LocalizationData.h"
#include "localization/TextLocalization.h"

namespace {

using Vantor::LocalizationData;

constexpr const char* kDataPath = "localization/LocalizationData.json";
// Content files whose TextLocalization labels the game shows.
const char* const kContentFiles[] = {"templates/ui_root.json", "templates/settings_panel.json", "scenes/Main.json"};

// Throws instead of returning null, so a missing asset fails the test with its path and callers
// need no check. The object belongs to the asset database, and the callers only read it.
LocalizationData& shippedData() {
    auto* data = host::AssetDatabase::load<LocalizationData>(kDataPath);
    if (!data) throw std::runtime_error(std::string("cannot load ") + kDataPath);
    return *data;
}

// A null file is read as empty text. That gives an empty table, and loadCSV reports the one empty
// line.
Vantor::CsvTable table(const host::TextAsset* file) { return Vantor::loadCSV(file ? file->text() : ""); }

// The keys of every label in `node` that has a TextLocalization: its key field or its Text's text.
void collectLabelKeys(const nlohmann::json& node, std::set<std::string>& keys) {
    if (node.is_array()) {
        for (const auto& n : node) collectLabelKeys(n, keys);
        return;
    }
    if (!node.is_object()) return;
    if (node.contains("components")) {
        // Text and key are gathered over the whole component list before either is used, because
        // the TextLocalization may stand before or after the text component. A key of its own wins
        // over the text.
        std::string text, key;
        bool localized = false;
        for (const auto& c : node["components"]) {
            const std::string type = c.value("type", "");
            const nlohmann::json fields = c.value("fields", nlohmann::json::object());
            if (type == "Text" || type == "UIText") text = fields.value("_text", "");
            if (type == "TextLocalization" || type == "Vantor::TextLocalization") {
                localized = true;
                key = fields.value("_localizationKey", "");
            }
        }
        if (localized) keys.insert(key.empty() ? text : key);
    }
    // Goes down through members of whatever name, so children are found without knowing how the
    // template nests them.
    for (auto& [name, child] : node.items())
        if (child.is_structured()) collectLabelKeys(child, keys);
}

// Joins the texts used from code with those of the labels in the content files. A text used in
// both places counts once.
std::set<std::string> gameKeys() {
    std::set<std::string> keys(GameTexts::kAll.begin(), GameTexts::kAll.end());
    for (const char* file : kContentFiles) {
        // Parsing a file that could not be opened throws, so a moved content file fails the test
        // and does not quietly shorten the set. A new content file with localized labels must be
        // added to kContentFiles to be checked.
        std::ifstream in(host::AssetDatabase::root() + "/" + file);
        collectLabelKeys(nlohmann::json::parse(in), keys);
    }
    return keys;
}

std::string codePoints(const std::vector<uint32_t>& cps) {
    std::string out;
    for (uint32_t cp : cps) {
        // Room for " U+", up to eight hex digits and the terminating zero, which makes 12 bytes at
        // most.
        char hex[16];
        std::snprintf(hex, sizeof hex, " U+%04X", static_cast<unsigned>(cp));
        out += hex;
    }
    return out;
}

class ShippedLanguages : public ::testing::Test {
protected:
    // Captures from before the test body starts, so lines logged while the shipped files are read
    // are counted too.
    testing_support::LogCapture _log;
};

TEST_F(ShippedLanguages, TheKeyFileHasEveryKeyTheGameUses) {
    LocalizationData& data = shippedData();
    std::set<std::string> keyTexts;
    // Collects the values and not the ids, because the game looks texts up by the key's wording;
    // ids only join the key file to the language files.
    for (const auto& [id, key] : table(data.keys.get()).values) keyTexts.insert(key);
    const std::set<std::string> used = gameKeys();
    // Without this floor a search that found no labels would leave little for the loop below to
    // check, and the test would pass.
    EXPECT_GE(used.size(), 12u) << "the labels of the HUD and the settings were not found";
    for (const std::string& key : used) EXPECT_TRUE(keyTexts.count(key)) << "keys.csv has no row for \"" << key << "\"";
}

TEST_F(ShippedLanguages, EveryLanguageHasEveryKeyAndNoOtherRow) {
    LocalizationData& data = shippedData();
    const Vantor::CsvTable keys = table(data.keys.get());
    ASSERT_GE(GameLanguages::shipped().size(), 8u);
    for (const GameLanguages::Language& language : GameLanguages::shipped()) {
        const std::string code(language.code);
        host::TextAsset* file = data.getFile(code);
        // Ends the whole test at the first missing file, so languages after it in the list are not
        // checked in that run.
        ASSERT_NE(file, nullptr) << "no language file " << code;
        const Vantor::CsvTable rows = table(file);
        for (const std::string& id : keys.order) {
            auto it = rows.values.find(id);
            EXPECT_TRUE(it != rows.values.end())
                << code << " has no row " << id << " (\"" << keys.values.at(id) << "\")";
            // EXPECT_TRUE goes on after a failure, so the iterator must be tested again before it
            // is used.
            if (it != rows.values.end()) {
                EXPECT_FALSE(it->second.empty()) << code << " row " << id << " is empty";
            }
        }
        // The other direction: a row whose id is not in the key file could never be reached by a
        // lookup.
        for (const std::string& id : rows.order)
            EXPECT_TRUE(keys.values.count(id)) << code << " has row " << id << ", which keys.csv does not";
        bool success = false;
        data.loadDictionary(code, success);
        EXPECT_TRUE(success) << code;
    }
    // Counted once after the loop, so it covers the key file and every language file, each read
    // both here and by loadDictionary.
    EXPECT_EQ(_log.count(host::LogLevel::Info,
                         "[Localization::loadCSV] Possible Load CSV ERROR, each row must contain 2 values"),
              0)
        << "a shipped file has a line that is no entry (a final line feed?)";
}

TEST_F(ShippedLanguages, EnglishIsTheKeysOwnText) {
    LocalizationData& data = shippedData();
    const Vantor::CsvTable keys = table(data.keys.get());
    const Vantor::CsvTable english = table(data.getFile("en"));
    // at() throws for an id the English file lacks, which also fails the test.
    for (const std::string& id : keys.order) EXPECT_EQ(english.values.at(id), keys.values.at(id)) << "row " << id;
}

TEST_F(ShippedLanguages, PlaceholdersMatchTheKeys) {
    LocalizationData& data = shippedData();
    const Vantor::CsvTable keys = table(data.keys.get());
    for (const GameLanguages::Language& language : GameLanguages::shipped()) {
        const Vantor::CsvTable rows = table(data.getFile(std::string(language.code)));
        for (const std::string& id : keys.order) {
            // A translation that loses {0} would drop the inserted value, and one that adds it
            // would show the braces to the player. Only {0} is compared, so a text with further
            // places needs more checks here.
            bool keyHas = keys.values.at(id).find("{0}") != std::string::npos;
            // The count comes first so that a missing row reads as one without a placeholder; at()
            // alone would throw.
            bool rowHas = rows.values.count(id) && rows.values.at(id).find("{0}") != std::string::npos;
            EXPECT_EQ(rowHas, keyHas) << language.code << " row " << id;
        }
    }
}

TEST_F(ShippedLanguages, TheFontChainDrawsEveryGlyphOfEveryString) {
    LocalizationData& data = shippedData();
    ASSERT_GE(host::Font::regular().faceCount(), 2) << "the CJK fallback face is missing (scripts/setup.sh)";
    for (const GameLanguages::Language& language : GameLanguages::shipped()) {
        // The language's own name is checked along with its texts.
        std::vector<std::string> texts{std::string(language.name)};
        for (const auto& [id, text] : table(data.getFile(std::string(language.code))).values) texts.push_back(text);
        // Regular and bold have their own font chains, so a glyph found in one proves nothing for
        // the other.
        for (const std::string& text : texts)
            for (bool bold : {false, true}) {
                std::vector<uint32_t> missing = host::Font::get(bold).missingGlyphs(text);
                EXPECT_TRUE(missing.empty())
                    << language.code << (bold ? " bold" : "") << " \"" << text << "\" lacks" << codePoints(missing);
            }
    }
}

TEST(FontChain, AGlyphNoFaceHasTakesNoRoomAndDrawsNothing) {
    testing_support::LogCapture log;
    host::Font& font = host::Font::regular();
    // The three bytes carry the bits 0xE, 0x16 and 0x21, which join to 0xE5A1. The literal is kept
    // apart from its neighbours because a hex escape would swallow a following hex digit such as
    // "B".
    const std::string privateUse = "\xEE\x96\xA1";  // U+E5A1, in no face
    EXPECT_FALSE(font.covers(0xE5A1));
    EXPECT_TRUE(font.covers(U'Ж'));
    EXPECT_TRUE(font.covers(0x5173));  // 关, from the fallback face
    // Equal widths show that the unknown character adds neither an advance nor a replacement box.
    // The layout below agrees: three characters give two quads.
    EXPECT_FLOAT_EQ(font.measure("A" + privateUse + "B", 40), font.measure("AB", 40));
    std::vector<host::GlyphQuad> quads;
    font.layout("A" + privateUse + "B", 40, host::TextAlign::Left, quads);
    EXPECT_EQ(quads.size(), 2u);
    // The character occurs twice but is listed once, and the line feed is not taken for a missing
    // glyph.
    EXPECT_EQ(font.missingGlyphs("x" + privateUse + privateUse + "\n"), std::vector<uint32_t>{0xE5A1});
    EXPECT_EQ(log.countContaining("U+E5A1"), 1) << "logged once";
}

class ShippedLayouts : public testing_support::HeadlessWorld {};

// Every HUD label at every language's text fits its rect, at a size its best fit allows.
TEST_F(ShippedLayouts, EveryLabelHoldsItsLongestTranslation) {
    host::installContentLoader();
    LocalizationData& data = shippedData();
    auto* tmpl = host::AssetDatabase::load<host::ObjectTemplate>("templates/ui_root.json");
    ASSERT_NE(tmpl, nullptr) << log().dump();
    host::GameObject* root = world().instantiate(*tmpl);
    ASSERT_NE(root, nullptr);
    // Lets the labels translate themselves and the rects be laid out before either is read.
    frames(1);
    std::vector<std::pair<host::UIText*, std::string>> labels;  // label and its key
    for (host::GameObject* go : world().allObjects())
        if (auto* text = go->getComponent<host::UIText>())
            if (auto* loc = go->getComponent<Vantor::TextLocalization>())
                labels.emplace_back(text, loc->localizationKey().empty() ? text->text() : loc->localizationKey());
    // This label is added by its path and checked with GameTexts::kLevel as its key. Keep the path
    // in step with the template, since a path that finds nothing leaves the label out.
    if (host::Transform* level = root->transform().find("Game Menu/Panel/Level Label"))
        labels.emplace_back(level->gameObject().getComponent<host::UIText>(), std::string(GameTexts::kLevel));
    ASSERT_GE(labels.size(), 5u);
    for (auto& [label, key] : labels) {
        auto* rt = label->gameObject().getComponent<host::RectTransform>();
        ASSERT_NE(rt, nullptr);
        // Copied before a text is changed, so all languages are measured against the same room.
        host::Vec2 size = rt->rect().size();
        for (const GameLanguages::Language& language : GameLanguages::shipped()) {
            bool success = false;
            auto dict = data.loadDictionary(language.code, success);
            // Falls back to the key, as a lookup in the game does.
            std::string text = dict.count(key) ? dict.at(key) : key;
            // Stands for a three-digit level: "Level {0}" would become "Level 888". A translation
            // without {0} makes replace throw, which fails the test.
            if (key == GameTexts::kLevel) text.replace(text.find("{0}"), 3, "888");
            label->setText(text);
            // The rebuild picks the font size and the shown text for this room, so it must come
            // after setText and before both are measured.
            label->rebuild(size);
            host::Vec2 block = host::Font::get(label->bold()).measureBlock(label->shownText(), label->usedFontSize());
            EXPECT_LE(block.x, size.x + 0.5f)
                << language.code << " \"" << text << "\" overflows " << label->gameObject().name();
            EXPECT_LE(block.y, size.y + 0.5f)
                << language.code << " \"" << text << "\" overflows " << label->gameObject().name();
            // Best fit can make a long text fit by shrinking it, so the size checks alone would
            // accept tiny text. This is the lower bound.
            EXPECT_GE(label->usedFontSize(), 30.0f) << language.code << " \"" << text << "\" is too small to read";
        }
    }
}

TEST_F(ShippedLayouts, TheLanguageChoiceIsKeptInThePreferenceStore) {
    EXPECT_EQ(GameLanguages::chosen(), nullptr);
    const GameLanguages::Language* russian = GameLanguages::byCode("ru-RU");
    ASSERT_NE(russian, nullptr);
    EXPECT_TRUE(GameLanguages::choose(russian));
    host::Preferences::reload();
    // Compares addresses: chosen(), active() and byCode() all give entries of the one shipped
    // list, not copies.
    EXPECT_EQ(GameLanguages::chosen(), russian);
    EXPECT_EQ(&GameLanguages::active(), russian);
    EXPECT_EQ(host::Preferences::getInt(GameLanguages::kPreferenceKey), russian->id);
    EXPECT_EQ(GameLanguages::next(russian).code, "ja-JP");
    EXPECT_EQ(GameLanguages::next(&GameLanguages::shipped().back()).code, "en");
    // An id that no shipped language has counts as no choice, so a preference written by another
    // build does no harm.
    host::Preferences::setInt(GameLanguages::kPreferenceKey, 999);  // from a later build
    EXPECT_EQ(GameLanguages::chosen(), nullptr);
    // Choosing null removes the key from the store and does not write a special value.
    EXPECT_TRUE(GameLanguages::choose(nullptr));
    EXPECT_FALSE(host::Preferences::hasKey(GameLanguages::kPreferenceKey));
    std::set<int> ids;
    // The id is what the preference stores, so two languages must not share one. For the same
    // reason, changing an id would turn a player's stored choice into another language or none.
    for (const auto& l : GameLanguages::shipped()) EXPECT_TRUE(ids.insert(l.id).second) << "id " << l.id << " twice";
}

}  // namespace
