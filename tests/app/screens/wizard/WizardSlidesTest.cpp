// The wizard's slide catalogue: every set's slides in their order, what each slide is, and
// that the keys and clips it names exist.
#include "app/screens/wizard/WizardSlides.h"
#include "app/services/Localization.h"
#include "app/services/SharedLinks.h"

#include <QTranslator>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace Quenrix {

namespace {

using S = SlideSet;

// The slides the catalogue is made of. The sample name is a skip target except in the run
// without a tutorial, where it comes first anyway.
enum SlideId {
    Unpack,
    Foil,
    Pierce,
    Insert,
    Direct,
    Indirect,
    Nasal,
    Saliva,
    Swab,
    Utm,
    Sputum,
    Name,
    NameFirst,
    Code,
    SampleKind,
    Start,
};

// What a slide is, as the flags it sets.
const char* const kInstruction = "pausable movie enterNext";
const char* const kName = "skipToThis skipDisabled text enterNext";
const char* const kNameFirst = "skipDisabled text enterNext";
const char* const kCode = "skipDisabled codeParser enterNext";
const char* const kSelector = "skipDisabled swabUtm";
const char* const kStart = "skipToThis final acceptParams enterNext";

struct Look {
    const char* header;
    const char* text;
    const char* clip; // "" : none
    const char* kind;
};

// Indexed by SlideId.
const Look kLooks[] = {
    {"wizard header prepare", "wizard unpack", "unpack", kInstruction},
    {"wizard header prepare", "wizard remove foil", "foil", kInstruction},
    {"wizard header prepare", "wizard pierce", "pierce", kInstruction},
    {"wizard header cartridge", "wizard insert cartridge", "insert", kInstruction},
    {"wizard header sample", "wizard direct", "direct", kInstruction},
    {"wizard header sample", "wizard indirect", "indirect", kInstruction},
    {"wizard header sample", "wizard nasal swab", "nasal swab", kInstruction},
    {"wizard header sample", "wizard saliva", "saliva", kInstruction},
    {"wizard header sample", "wizard nasopharyngeal swab", "nasopharyngeal swab", kInstruction},
    {"wizard header sample", "wizard transport tube", "transport tube", kInstruction},
    {"wizard header sample", "wizard sputum", "sputum", kInstruction},
    {"wizard header sample name", "wizard enter name", "", kName},
    {"wizard header sample name", "wizard enter name", "", kNameFirst},
    {"wizard header code", "wizard enter code", "", kCode},
    {"wizard header sample kind", "wizard choose sample kind", "", kSelector},
    {"wizard header prepare", "wizard check and prepare", "", kStart},
};
static_assert(std::size(kLooks) == Start + 1);

struct Composition {
    S set;
    std::vector<SlideId> slides;
};

// Every set, in the order of SlideSet.
const Composition kCatalogue[] = {
    {S::japan_slides_ultrashort, {Name, Start}},
    {S::japan_slides_ultrashort_puncture, {Name, Pierce, Start}},
    {S::japan_slides_puncture_direct_sluna, {Unpack, Name, Pierce, Saliva, Direct, Insert, Start}},
    {S::japan_slides_puncture_direct_nos, {Unpack, Name, Pierce, Nasal, Direct, Insert, Start}},
    {S::japan_slides_puncture_indirect_sluna,
     {Unpack, Name, Pierce, Saliva, Indirect, Insert, Start}},
    {S::japan_slides_puncture_indirect_nos, {Unpack, Name, Pierce, Nasal, Indirect, Insert, Start}},
    {S::japan_slides_plenka_direct_sluna, {Unpack, Name, Foil, Saliva, Direct, Insert, Start}},
    {S::japan_slides_plenka_direct_nos, {Unpack, Name, Foil, Nasal, Direct, Insert, Start}},
    {S::japan_slides_plenka_indirect_sluna, {Unpack, Name, Foil, Saliva, Indirect, Insert, Start}},
    {S::japan_slides_plenka_indirect_nos, {Unpack, Name, Foil, Nasal, Indirect, Insert, Start}},
    {S::init_slides, {Unpack, Name, Code}},
    {S::skip_version, {NameFirst, Code, Start}},
    {S::mobile_nazal_direct, {Nasal, Direct, Insert, Start}},
    {S::mobile_nazal_indirect, {Nasal, Indirect, Insert, Start}},
    {S::mobile_nazal_direct_piercing, {Nasal, Pierce, Direct, Insert, Start}},
    {S::mobile_nazal_indirect_piercing, {Nasal, Pierce, Indirect, Insert, Start}},
    {S::mobile_sluna_direct, {Saliva, Direct, Insert, Start}},
    {S::mobile_sluna_indirect, {Saliva, Indirect, Insert, Start}},
    {S::mobile_sluna_direct_piercing, {Saliva, Pierce, Direct, Insert, Start}},
    {S::mobile_sluna_indirect_piercing, {Saliva, Pierce, Indirect, Insert, Start}},
    {S::desktop_nazofar_second, {SampleKind}},
    {S::desktop_nazofar_third_swab_direct, {Swab, Direct, Insert, Start}},
    {S::desktop_nazofar_third_swab_indirect, {Swab, Indirect, Insert, Start}},
    {S::desktop_nazofar_third_utmvtm_direct, {Utm, Direct, Insert, Start}},
    {S::desktop_nazofar_third_utmvtm_indirect, {Utm, Indirect, Insert, Start}},
    {S::desktop_nazofar_third_swab_direct_piercing, {Swab, Pierce, Direct, Insert, Start}},
    {S::desktop_nazofar_third_swab_indirect_piercing, {Swab, Pierce, Indirect, Insert, Start}},
    {S::desktop_nazofar_third_utmvtm_direct_piercing, {Utm, Pierce, Direct, Insert, Start}},
    {S::desktop_nazofar_third_utmvtm_indirect_piercing, {Utm, Pierce, Indirect, Insert, Start}},
    {S::desktop_nazofar_third_mokrota_direct, {Sputum, Direct, Insert, Start}},
    {S::desktop_nazofar_third_mokrota_indirect, {Sputum, Indirect, Insert, Start}},
    {S::desktop_nazofar_third_mokrota_direct_piercing, {Sputum, Pierce, Direct, Insert, Start}},
    {S::desktop_nazofar_third_mokrota_indirect_piercing, {Sputum, Pierce, Indirect, Insert, Start}},
};
static_assert(std::size(kCatalogue) == kSlideSetCount);

std::string Named(SlideSet set)
{
    return SlideSetName(set).toStdString();
}

std::string KindOf(const WizardElement& e)
{
    const std::pair<bool, const char*> flags[] = {
        {e.isPausable, "pausable"},
        {e.isSkipToThis, "skipToThis"},
        {e.isSkipDisabled, "skipDisabled"},
        {e.isFinal, "final"},
        {e.isCodeParser, "codeParser"},
        {e.isText, "text"},
        {e.isAcceptParams, "acceptParams"},
        {e.isMovie, "movie"},
        {e.isEnterNext, "enterNext"},
        {e.isSwabUtm, "swabUtm"},
        {e.isShown, "shown"},
    };
    std::string kind;
    for (const auto& [on, name] : flags)
        if (on)
            kind += (kind.empty() ? "" : " ") + std::string(name);
    return kind;
}

TEST(WizardSlides, EverySetShowsItsSlidesInOrder)
{
    const std::array<WizardVariant, kSlideSetCount> variants = ComposeVariants();
    for (int i = 0; i < kSlideSetCount; ++i) {
        const Composition& c = kCatalogue[i];
        ASSERT_EQ(static_cast<int>(c.set), i) << "the table follows SlideSet";
        const WizardVariant& v = variants[static_cast<std::size_t>(i)];
        EXPECT_EQ(v.set, c.set) << Named(c.set);
        ASSERT_FALSE(v.slides.empty()) << Named(c.set);
        ASSERT_EQ(v.slides.size(), c.slides.size()) << Named(c.set);
        for (std::size_t k = 0; k < c.slides.size(); ++k) {
            const WizardElement& e = v.slides[k];
            const Look& look = kLooks[c.slides[k]];
            const std::string where = Named(c.set) + " #" + std::to_string(k);
            EXPECT_EQ(e.set, c.set) << where;
            EXPECT_EQ(e.indexInSet, static_cast<int>(k)) << where;
            EXPECT_EQ(e.customHeader, QString::fromLatin1(look.header)) << where;
            EXPECT_EQ(e.textKey, QString::fromLatin1(look.text)) << where;
            EXPECT_EQ(e.clip, QString::fromLatin1(look.clip)) << where;
            EXPECT_EQ(KindOf(e), look.kind) << where;
        }
        // The start slide ends the run it is part of.
        for (std::size_t k = 0; k + 1 < v.slides.size(); ++k)
            EXPECT_FALSE(v.slides[k].isFinal) << Named(c.set) << " #" << k;
        EXPECT_EQ(ComposeVariant(c.set).slides.size(), v.slides.size());
    }
}

TEST(WizardSlides, EverySetHasItsOwnName)
{
    std::set<QString> names;
    for (int i = 0; i < kSlideSetCount; ++i) {
        const QString name = SlideSetName(static_cast<SlideSet>(i));
        EXPECT_FALSE(name.isEmpty()) << i;
        EXPECT_TRUE(names.insert(name).second) << name.toStdString();
    }
    EXPECT_EQ(SlideSetName(SlideSet::init_slides), QStringLiteral("init_slides"));
    EXPECT_TRUE(SlideSetName(static_cast<SlideSet>(kSlideSetCount)).isEmpty());
    EXPECT_TRUE(SlideSetName(static_cast<SlideSet>(-1)).isEmpty());
}

// Each clip a slide names is one the brand record knows, and each header and instruction key
// has its English text.
TEST(WizardSlides, EveryKeyHasItsTextAndEveryClipItsRecordField)
{
    QTranslator english;
    ASSERT_TRUE(english.load(Localization::kResourceDir + QStringLiteral("/quenrix_en.qm")));
    for (const WizardVariant& v : ComposeVariants()) {
        for (const WizardElement& e : v.slides) {
            const std::string where =
                SlideSetName(v.set).toStdString() + " #" + std::to_string(e.indexInSet);
            for (const QString& key : {e.customHeader, e.textKey}) {
                ASSERT_FALSE(key.isEmpty()) << where;
                EXPECT_FALSE(english.translate(nullptr, key.toUtf8().constData()).isEmpty())
                    << where << ": " << key.toStdString();
            }
            EXPECT_EQ(e.isMovie, !e.clip.isEmpty()) << where;
            ClipField field{};
            if (!e.clip.isEmpty()) {
                EXPECT_TRUE(SharedLinks::FieldOfSlide(e.clip, &field))
                    << where << ": " << e.clip.toStdString();
            }
        }
    }
}

} // namespace
} // namespace Quenrix
