// The CSV format, the choice of the language file, the dictionary, lookups, the device code read
// through the Java bridge or the desktop, and self-translating labels.
#include <gtest/gtest.h>

#include "HeadlessWorld.h"
#include "LogCapture.h"
#include "host/context/EngineContext.h"
#include "host/platform/SimulatedAndroidDevice.h"
#include "localization/Localization.h"
#include "localization/LocalizationCsv.h"
#include "localization/LocalizationData.h"
#include "localization/TextLocalization.h"

namespace {

using Vantor::CsvTable;
using Vantor::loadCSV;
using Vantor::Localization;
using Vantor::LocalizationData;

// The CSV cases count log lines with exactly this text, so a change to the wording in loadCSV must
// be made here too.
constexpr const char* kCsvError = "[Localization::loadCSV] Possible Load CSV ERROR, each row must contain 2 values";

struct CsvCase {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> entries;  // in first-appearance order
    int reported;                                              // lines that are not entries
};

TEST(LocalizationCsv, ReadsEntriesAndReportsEveryOtherLine) {
    // The text is cut at line feeds, so "1,Hello\n" is the entry followed by an empty last line,
    // which is reported, and an empty file is one such line. An entry needs an id before its first
    // comma: "1," gives id 1 an empty value, while "2" and ",Hello" are reported.
    const CsvCase cases[] = {
        {"two rows", "1,Hello\n2,World", {{"1", "Hello"}, {"2", "World"}}, 0},
        {"final line feed", "1,Hello\n", {{"1", "Hello"}}, 1},
        {"empty file", "", {}, 1},
        {"row without a value", "1,\n2", {{"1", ""}}, 1},
        {"comma first", ",Hello\n3,x", {{"3", "x"}}, 1},
        {"value with commas", "7,One, two, three", {{"7", "One, two, three"}}, 0},
        {"carriage returns", "1,Hello\r\n2,Wor\rld\r", {{"1", "Hello"}, {"2", "World"}}, 0},
        {"later row replaces", "1,a\n2,b\n1,c", {{"1", "c"}, {"2", "b"}}, 0},
        {"byte order mark",
         "\xEF\xBB\xBF"
         "1,Hello",
         {{"1", "Hello"}},
         0},
        {"quotes are text", "1,\"Hi, there\"", {{"1", "\"Hi, there\""}}, 0},
        {"blank lines", "1,a\n\n\n2,b", {{"1", "a"}, {"2", "b"}}, 2},
        {"UTF-8 text", "1,Уровень {0}\n2,レベル", {{"1", "Уровень {0}"}, {"2", "レベル"}}, 0},
    };
    for (const CsvCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        CsvTable table = loadCSV(c.text);
        std::vector<std::pair<std::string, std::string>> entries;
        // The id list and the values are held apart. For "1,a\n2,b\n1,c" the order stays 1, 2
        // while the value of 1 becomes "c", and at() throws if an id in the order has no value.
        for (const std::string& id : table.order) entries.emplace_back(id, table.values.at(id));
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(log.count(host::LogLevel::Info, kCsvError), c.reported);
    }
}

// Text assets made in code, owned by the fixture; the data asset refers to them.
class DataFixture {
public:
    // The vector holds pointers, so a returned asset keeps its address when later calls make the
    // vector grow. The name matters because language files are looked up by it.
    host::TextAsset& file(const std::string& name, std::string text) {
        auto& f = _files.emplace_back(std::make_unique<host::TextAsset>(std::move(text)));
        f->setName(name);
        return *f;
    }
    // Gives all the language files the same text, so tests tell them apart by name or address. A
    // second call rebuilds the same data object, while the earlier text assets stay alive in
    // _files. The returned reference lasts only as long as the fixture.
    LocalizationData& data(const std::string& keys, const std::vector<std::string>& languages,
                           const std::string& languageText = "1,x") {
        _data.keys = &file("keys", keys);
        _data.csvFiles.clear();
        for (const std::string& l : languages) _data.csvFiles.emplace_back(&file(l, languageText));
        return _data;
    }

private:
    // Declared before _data, so the assets are destroyed after the data asset that refers to them.
    std::vector<std::unique_ptr<host::TextAsset>> _files;
    LocalizationData _data;
};

struct ChoiceCase {
    const char* device;
    std::vector<std::string> files;
    const char* chosen;  // nullptr: none
};

TEST(LocalizationData, ChoosesTheExactFileElseTheLastOfTheSameLanguage) {
    // An exact name wins wherever it stands in the list. Without one, the part before the hyphen
    // decides and the last match is taken: fr-BE with fr-FR and fr-CA gives fr-CA. An empty
    // country, as in "ja-", still finds ja-JP, but an empty code matches nothing.
    const ChoiceCase cases[] = {
        {"fr-CA", {"fr-FR", "fr-CA"}, "fr-CA"},
        {"fr-CA", {"fr-CA", "fr-FR"}, "fr-CA"},
        {"fr-BE", {"fr-FR", "fr-CA"}, "fr-CA"},
        {"pt-BR", {"pt-PT"}, "pt-PT"},
        {"id-ID", {"id"}, "id"},
        {"id", {"id-ID"}, "id-ID"},
        {"ja-", {"ja-JP"}, "ja-JP"},
        {"en-US", {"en", "de-DE"}, "en"},
        {"xx-YY", {"en", "de-DE"}, nullptr},
        {"de-DE", {}, nullptr},
        {"", {"en"}, nullptr},
    };
    for (const ChoiceCase& c : cases) {
        DataFixture f;
        LocalizationData& data = f.data("1,k", c.files);
        // Starts as true so that the rows without a match prove that readBestCSV sets it to false.
        bool success = true;
        host::TextAsset* file = data.readBestCSV(c.device, success);
        EXPECT_EQ(success, c.chosen != nullptr) << c.device;
        // Null becomes "(none)" on both sides, so no string is built from a null pointer and a
        // mismatch prints readable names.
        EXPECT_EQ(file ? file->name() : "(none)", c.chosen ? c.chosen : "(none)") << c.device;
    }
}

TEST(LocalizationData, GetFileFindsTheFirstFileOfTheName) {
    DataFixture f;
    LocalizationData& data = f.data("1,k", {"en", "fr-FR", "en"});
    // Two files are named "en" and hold the same text, so only the address shows that the first
    // was taken. The lookup by name is exact: "fr" does not find fr-FR, since falling back to the
    // language is the work of readBestCSV.
    EXPECT_EQ(data.getFile("en"), data.csvFiles[0].get());
    EXPECT_TRUE(data.hasFile("fr-FR"));
    EXPECT_FALSE(data.hasFile("fr"));
}

TEST(LocalizationData, DictionaryMapsKeyFileValuesToTranslationsByRowId) {
    testing_support::LogCapture log;
    DataFixture f;
    // The two files are joined by row id. Id 8 has no translation and id 11 has no key, so neither
    // gives an entry. Ids 9 and 10 share the key "Twice" and the later one wins, which leaves two
    // entries.
    LocalizationData& data = f.data("7,Greeting\n8,Missing\n9,Twice\n10,Twice", {"fr-FR"},
                                    "7,Bonjour, tout le monde\r\n9,premier\n10,second\n11,orphan");
    bool success = false;
    auto map = data.loadDictionary("fr-FR", success);
    EXPECT_TRUE(success);
    EXPECT_EQ(map.at("Greeting"), "Bonjour, tout le monde");
    EXPECT_EQ(map.count("Missing"), 0u) << "a row without a translation is left out";
    EXPECT_EQ(map.at("Twice"), "second") << "a key twice in the key file takes its later row";
    EXPECT_EQ(map.size(), 2u);
    // success is still true from the first call, so the check below proves that loadDictionary
    // clears it when the file is not there.
    auto none = data.loadDictionary("ko-KR", success);
    EXPECT_FALSE(success);
    EXPECT_TRUE(none.empty());
}

// Each test gets its own engine context, so localization state never leaks between tests.
class LocalizationTest : public ::testing::Test {
protected:
    // The scope is built from the context, so _context must stay declared before _scope; it then
    // also outlives it.
    LocalizationTest() : _scope(_context) {}
    // Must run before Localization::init, which asks the installed platform for the language. The
    // device pointer is taken before the move, because the local pointer is null afterwards and
    // the platform then belongs to the host.
    void usePhone(const char* language, const char* country) {
        auto platform =
            std::make_unique<host::SimulatedAndroidPlatform>(host::AndroidDeviceConfig{30, {language, country}, true});
        _device = &platform->device();
        host::Platform::install(std::move(platform));
    }
    host::EngineContext _context;
    host::EngineContext::Scope _scope;
    // Null until usePhone is called, so only tests with a phone may use it.
    host::SimulatedAndroidDevice* _device = nullptr;
    testing_support::LogCapture _log;
    DataFixture _files;
};

TEST_F(LocalizationTest, LookupsBeforeInitReturnTheKey) {
    EXPECT_EQ(Localization::localized("Level {0}"), "Level {0}");
    // Formatting works on the key itself when there is no translation, so the player sees "Level
    // 4" and not a bare placeholder.
    EXPECT_EQ(Localization::localizedFormat("Level {0}", {"4"}), "Level 4");
    EXPECT_EQ(Localization::countryCode(), "");
    EXPECT_FALSE(Localization::isLocalizationAvailable());
}

TEST_F(LocalizationTest, InitReadsTheDeviceLocaleThroughTheJavaBridgeAndReleasesItsReferences) {
    usePhone("es", "ES");
    LocalizationData& data = _files.data("1,Level {0}\n2,NEXT", {"en", "es-ES"}, "1,Nivel {0}\n2,SIGUIENTE");
    Localization::init(data);
    EXPECT_EQ(Localization::countryCode(), "es-ES");
    EXPECT_EQ(Localization::localizedFormat("Level {0}", {"1"}), "Nivel 1");
    EXPECT_EQ(Localization::localized("NEXT"), "SIGUIENTE");
    EXPECT_EQ(Localization::localized("RETRY"), "RETRY") << "an unknown key is returned as it is";
    // References taken through the bridge during init must all be given back by now; one left over
    // would show here as a count above zero.
    EXPECT_EQ(_device->liveReferences(), 0u);
    const std::vector<std::string> expected{
        "Getting Language code: getLanguage",
        "Language code getLanguage: es",
        "Getting Language code: getCountry",
        "Language code getCountry: ES",
        "[Localization::languageCountryCode] Code: es-ES",
    };
    std::vector<std::string> own;
    // The bridge's own lines are dropped and the rest must match in full and in order. A new log
    // line in init, in the reading of the files or in the lookups above therefore fails this test.
    for (const host::LogLine& l : _log.lines())
        if (l.text.rfind("[JavaBridge]", 0) != 0) own.push_back(l.text);
    EXPECT_EQ(own, expected);
}

TEST_F(LocalizationTest, WithoutAFileForTheLanguageEveryLookupReturnsItsKey) {
    // Neither file is ko-KR or another Korean one, and English does not step in: the lookup gives
    // the key, not "SUIVANT".
    usePhone("ko", "KR");
    Localization::init(_files.data("1,NEXT", {"en", "fr-FR"}, "1,SUIVANT"));
    EXPECT_FALSE(Localization::isLocalizationAvailable());
    EXPECT_EQ(Localization::localized("NEXT"), "NEXT");
}

TEST_F(LocalizationTest, TheDesktopGivesTheCodeFromItsOwnLocale) {
    // The thread's context default is the desktop; its locale comes from the environment.
    Localization::init(_files.data("1,NEXT", {"en"}, "1,NEXT"));
    // The expected code is built from the platform's own locale, so the test passes whatever
    // language the machine is set to.
    EXPECT_EQ(Localization::countryCode(),
              host::Platform::current().locale().language + "-" + host::Platform::current().locale().country);
    EXPECT_EQ(_log.countContaining("[JavaBridge]"), 0);
}

TEST_F(LocalizationTest, AChosenCodeReplacesTheDevicesAndFormatsFillEveryPlace) {
    usePhone("en", "US");
    // The phone says en-US but only fr-FR has a file, so the translated results below can come
    // only from the code passed to init.
    Localization::init(_files.data("1,{0} of {1}", {"fr-FR"}, "1,{0} sur {1} ({0})"), "fr-FR");
    EXPECT_EQ(_log.countContaining("Getting Language code"), 0);
    EXPECT_EQ(Localization::localizedFormat("{0} of {1}", {"2", "5"}), "2 sur 5 (2)");
    // The places are filled in one pass. Replacing {0} first and then {1} in the result would turn
    // the inserted "{1}" into "x" and give "x sur x (x)".
    EXPECT_EQ(Localization::localizedFormat("{0} of {1}", {"{1}", "x"}), "{1} sur x ({1})")
        << "an argument is placed as it is";
    EXPECT_EQ(Localization::localizedFormat("{0} of {1}", {"7"}), "7 sur {1} (7)") << "a place without argument stays";
}

// The fixture's own engine context, in which the world runs its frames, keeps each test's
// translations apart.
class TextLocalizationTest : public testing_support::HeadlessWorld {};

TEST_F(TextLocalizationTest, LabelsTranslateTheirTextOrTheirKeyBeforeTheirFirstFrame) {
    DataFixture files;
    // The dictionary must be there before the first frame, in which the labels look up their text.
    Localization::init(files.data("1,NEXT\n2,RETRY", {"de-DE"}, "1,WEITER\n2,NOCHMAL"), "de-DE");
    host::GameObject* byText = make("Next");
    byText->addComponent<host::UIText>()->setText("NEXT");
    auto* next = byText->addComponent<Vantor::TextLocalization>();
    host::GameObject* unknown = make("Other");
    unknown->addComponent<host::UIText>()->setText("Untranslated");
    unknown->addComponent<Vantor::TextLocalization>();
    frames(1);
    EXPECT_EQ(byText->getComponent<host::UIText>()->text(), "WEITER");
    // No key was set on this label, so its original text has become its key. The text now shown is
    // the translation and could not be looked up again.
    EXPECT_EQ(next->localizationKey(), "NEXT");
    EXPECT_EQ(unknown->getComponent<host::UIText>()->text(), "Untranslated");
    next->updateLocalizationKey("RETRY");
    EXPECT_EQ(byText->getComponent<host::UIText>()->text(), "NOCHMAL");
    EXPECT_EQ(next->localizationKey(), "NEXT") << "the stored key stays";
}

TEST(LocalizationDebugLanguages, HoldTheTwentyThreeCodesInOrder) {
    const auto& codes = Localization::debugLanguages();
    // Asserted, not expected, because front(), back() and index 8 below need a list that is long
    // enough.
    ASSERT_EQ(codes.size(), 23u);
    EXPECT_EQ(codes.front(), "ar");
    EXPECT_EQ(codes[8], "id");
    EXPECT_EQ(codes.back(), "as-QQ");
}

}  // namespace
