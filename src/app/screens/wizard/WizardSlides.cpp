/*
 * Builds the wizard's slide sequences from a small stock of slide makers. Each maker fills one
 * WizardElement with localization keys, a clip name and behaviour flags, and Preparation and
 * ManualRun chain the makers into the two recurring sequences. Compose maps a set to its sequence,
 * and ComposeVariant then stamps the set and position onto the slides. Nothing is cached or
 * shared, so each call returns fresh slides that the caller may mark as shown.
 */
#include "app/screens/wizard/WizardSlides.h"

#include "app/services/Localization.h"

namespace Quenrix {

namespace {

// Indexed by the numeric value of SlideSet, so the order must match the enum line for line. A name
// too many does not compile, but a missing or swapped one does, and SlideSetName would then return
// an empty or wrong name.
constexpr const char* kSetNames[kSlideSetCount] = {
    "japan_slides_ultrashort",
    "japan_slides_ultrashort_puncture",
    "japan_slides_puncture_direct_sluna",
    "japan_slides_puncture_direct_nos",
    "japan_slides_puncture_indirect_sluna",
    "japan_slides_puncture_indirect_nos",
    "japan_slides_plenka_direct_sluna",
    "japan_slides_plenka_direct_nos",
    "japan_slides_plenka_indirect_sluna",
    "japan_slides_plenka_indirect_nos",
    "init_slides",
    "skip_version",
    "mobile_nazal_direct",
    "mobile_nazal_indirect",
    "mobile_nazal_direct_piercing",
    "mobile_nazal_indirect_piercing",
    "mobile_sluna_direct",
    "mobile_sluna_indirect",
    "mobile_sluna_direct_piercing",
    "mobile_sluna_indirect_piercing",
    "desktop_nazofar_second",
    "desktop_nazofar_third_swab_direct",
    "desktop_nazofar_third_swab_indirect",
    "desktop_nazofar_third_utmvtm_direct",
    "desktop_nazofar_third_utmvtm_indirect",
    "desktop_nazofar_third_swab_direct_piercing",
    "desktop_nazofar_third_swab_indirect_piercing",
    "desktop_nazofar_third_utmvtm_direct_piercing",
    "desktop_nazofar_third_utmvtm_indirect_piercing",
    "desktop_nazofar_third_mokrota_direct",
    "desktop_nazofar_third_mokrota_indirect",
    "desktop_nazofar_third_mokrota_direct_piercing",
    "desktop_nazofar_third_mokrota_indirect_piercing",
};

// --- The slides of our layout ---------------------------------------------------------------

WizardElement Step(const QString& header, const QString& text, const QString& clip)
{
    // The set and index keep their defaults here, because the same step appears in many sets.
    // ComposeVariant fills them in once the position is known.
    WizardElement e;
    e.customHeader = header;
    e.textKey = text;
    e.clip = clip;
    // NeedPause combines this flag with the earlier shown state, so a step asks for a pause on its
    // first showing and not when the user returns to it.
    e.isPausable = true; // an instruction is read and watched before moving on
    e.isMovie = true;
    e.isEnterNext = true;
    return e;
}

WizardElement Unpack()
{
    return Step(TrKey("wizard header prepare"), TrKey("wizard unpack"), QStringLiteral("unpack"));
}
WizardElement RemoveFoil()
{
    return Step(TrKey("wizard header prepare"), TrKey("wizard remove foil"),
                QStringLiteral("foil"));
}
WizardElement Pierce()
{
    return Step(TrKey("wizard header prepare"), TrKey("wizard pierce"), QStringLiteral("pierce"));
}
WizardElement Insert()
{
    return Step(TrKey("wizard header cartridge"), TrKey("wizard insert cartridge"),
                QStringLiteral("insert"));
}
// Both forms share the header; the flag picks the instruction and the clip, which must change
// together.
WizardElement Transfer(bool direct)
{
    return direct ? Step(TrKey("wizard header sample"), TrKey("wizard direct"),
                         QStringLiteral("direct"))
                  : Step(TrKey("wizard header sample"), TrKey("wizard indirect"),
                         QStringLiteral("indirect"));
}

// ManualRun uses just nasal and saliva; swab, utm and sputum occur in the desktop_nazofar_third
// sets.
enum class Kind { nasal, saliva, swab, utm, sputum };

// The switch has no default label, so a compiler that checks enum switches can report a kind added
// without a slide.
WizardElement Collect(Kind kind)
{
    const QString header = TrKey("wizard header sample");
    switch (kind) {
    case Kind::nasal:
        return Step(header, TrKey("wizard nasal swab"), QStringLiteral("nasal swab"));
    case Kind::saliva:
        return Step(header, TrKey("wizard saliva"), QStringLiteral("saliva"));
    case Kind::swab:
        return Step(header, TrKey("wizard nasopharyngeal swab"),
                    QStringLiteral("nasopharyngeal swab"));
    case Kind::utm:
        return Step(header, TrKey("wizard transport tube"), QStringLiteral("transport tube"));
    case Kind::sputum:
        return Step(header, TrKey("wizard sputum"), QStringLiteral("sputum"));
    }
    // Reached only with a value outside the enum. The result is a blank slide with no flags set,
    // not even isEnterNext.
    return {};
}

// The flag marks this slide as a skip target. It is false just in skip_version, where FinalSlide
// carries the mark instead.
WizardElement NameEntry(bool skipToThis)
{
    WizardElement e;
    e.customHeader = TrKey("wizard header sample name");
    e.textKey = TrKey("wizard enter name");
    e.isText = true;
    e.isEnterNext = true;
    e.isSkipToThis = skipToThis;
    e.isSkipDisabled = true; // the run cannot do without a sample name
    return e;
}

WizardElement CodeEntry()
{
    WizardElement e;
    e.customHeader = TrKey("wizard header code");
    e.textKey = TrKey("wizard enter code");
    e.isCodeParser = true;
    e.isEnterNext = true;
    e.isSkipDisabled = true;
    return e;
}

// The one maker that leaves isEnterNext false. It has no clip either, and it forms the whole of
// desktop_nazofar_second.
WizardElement KindSelector()
{
    WizardElement e;
    e.customHeader = TrKey("wizard header sample kind");
    e.textKey = TrKey("wizard choose sample kind");
    e.isSwabUtm = true;
    e.isSkipDisabled = true;
    return e;
}

// Closes each set except init_slides and desktop_nazofar_second, which end on the code entry and
// the kind selector. Unlike the entry slides it leaves isSkipDisabled false.
WizardElement FinalSlide()
{
    WizardElement e;
    e.customHeader = TrKey("wizard header prepare");
    e.textKey = TrKey("wizard check and prepare");
    e.isAcceptParams = true;
    e.isFinal = true;
    e.isSkipToThis = true;
    e.isEnterNext = true;
    return e;
}

// Collecting the sample, opening the cartridge, filling it, loading the device, starting.
std::vector<WizardElement> Preparation(Kind kind, bool direct, bool piercing)
{
    // Yields four slides, or five with piercing. For example, (Kind::swab, true, true) gives the
    // nasopharyngeal swab, pierce, direct transfer, insert and final slides at indexes 0 to 4;
    // without piercing the transfer moves up to index 1.
    std::vector<WizardElement> s{Collect(kind)};
    if (piercing)
        s.push_back(Pierce());
    s.push_back(Transfer(direct));
    s.push_back(Insert());
    s.push_back(FinalSlide());
    return s;
}

// Manual mode: no code to enter, the settings decide the cartridge handling.
std::vector<WizardElement> ManualRun(bool puncture, bool direct, bool saliva)
{
    // The result has seven slides whatever the flags are, since each flag swaps a slide and none
    // adds one. The cartridge is opened at index 2, before the sample is collected at index 3, the
    // reverse of the order in Preparation.
    std::vector<WizardElement> s{Unpack(), NameEntry(true)};
    s.push_back(puncture ? Pierce() : RemoveFoil());
    // Manual runs know two sample kinds, so a false flag means the nasal swab.
    s.push_back(Collect(saliva ? Kind::saliva : Kind::nasal));
    s.push_back(Transfer(direct));
    s.push_back(Insert());
    s.push_back(FinalSlide());
    return s;
}

// Names and content are tied together only by these cases. A new set needs a case here, an entry
// in kSetNames and a higher kSlideSetCount.
std::vector<WizardElement> Compose(SlideSet set)
{
    using S = SlideSet;
    switch (set) {
    case S::japan_slides_ultrashort:
        return {NameEntry(true), FinalSlide()};
    case S::japan_slides_ultrashort_puncture:
        return {NameEntry(true), Pierce(), FinalSlide()};
    // The arguments are puncture, direct and saliva, in that order. Three plain bools are easy to
    // swap unnoticed: (true, false, true) is pierce, indirect, saliva, while (false, true, true)
    // is foil, direct, saliva.
    case S::japan_slides_puncture_direct_sluna:
        return ManualRun(true, true, true);
    case S::japan_slides_puncture_direct_nos:
        return ManualRun(true, true, false);
    case S::japan_slides_puncture_indirect_sluna:
        return ManualRun(true, false, true);
    case S::japan_slides_puncture_indirect_nos:
        return ManualRun(true, false, false);
    case S::japan_slides_plenka_direct_sluna:
        return ManualRun(false, true, true);
    case S::japan_slides_plenka_direct_nos:
        return ManualRun(false, true, false);
    case S::japan_slides_plenka_indirect_sluna:
        return ManualRun(false, false, true);
    case S::japan_slides_plenka_indirect_nos:
        return ManualRun(false, false, false);
    case S::init_slides:
        // Stops at the code entry and has no final slide, so it cannot form a complete run by
        // itself.
        return {Unpack(), NameEntry(true), CodeEntry()};
    case S::skip_version:
        return {NameEntry(false), CodeEntry(), FinalSlide()};
    case S::mobile_nazal_direct:
        // Here the two bools are direct and piercing, not the puncture-first order of ManualRun.
        return Preparation(Kind::nasal, true, false);
    case S::mobile_nazal_indirect:
        return Preparation(Kind::nasal, false, false);
    case S::mobile_nazal_direct_piercing:
        return Preparation(Kind::nasal, true, true);
    case S::mobile_nazal_indirect_piercing:
        return Preparation(Kind::nasal, false, true);
    case S::mobile_sluna_direct:
        return Preparation(Kind::saliva, true, false);
    case S::mobile_sluna_indirect:
        return Preparation(Kind::saliva, false, false);
    case S::mobile_sluna_direct_piercing:
        return Preparation(Kind::saliva, true, true);
    case S::mobile_sluna_indirect_piercing:
        return Preparation(Kind::saliva, false, true);
    case S::desktop_nazofar_second:
        return {KindSelector()};
    case S::desktop_nazofar_third_swab_direct:
        return Preparation(Kind::swab, true, false);
    case S::desktop_nazofar_third_swab_indirect:
        return Preparation(Kind::swab, false, false);
    case S::desktop_nazofar_third_utmvtm_direct:
        return Preparation(Kind::utm, true, false);
    case S::desktop_nazofar_third_utmvtm_indirect:
        return Preparation(Kind::utm, false, false);
    case S::desktop_nazofar_third_swab_direct_piercing:
        return Preparation(Kind::swab, true, true);
    case S::desktop_nazofar_third_swab_indirect_piercing:
        return Preparation(Kind::swab, false, true);
    case S::desktop_nazofar_third_utmvtm_direct_piercing:
        return Preparation(Kind::utm, true, true);
    case S::desktop_nazofar_third_utmvtm_indirect_piercing:
        return Preparation(Kind::utm, false, true);
    case S::desktop_nazofar_third_mokrota_direct:
        return Preparation(Kind::sputum, true, false);
    case S::desktop_nazofar_third_mokrota_indirect:
        return Preparation(Kind::sputum, false, false);
    case S::desktop_nazofar_third_mokrota_direct_piercing:
        return Preparation(Kind::sputum, true, true);
    case S::desktop_nazofar_third_mokrota_indirect_piercing:
        return Preparation(Kind::sputum, false, true);
    }
    // A value outside the enum gives an empty list, which ComposeVariant passes on as a variant
    // without slides.
    return {};
}

} // namespace

QString SlideSetName(SlideSet set)
{
    // The range is checked before indexing, so a number cast to SlideSet that names no set, such
    // as -1 or 33, gives an empty string instead of a read past the table.
    const int i = static_cast<int>(set);
    return i >= 0 && i < kSlideSetCount ? QString::fromLatin1(kSetNames[i]) : QString();
}

WizardVariant ComposeVariant(SlideSet set)
{
    WizardVariant v;
    v.set = set;
    v.slides = Compose(set);
    // The makers leave each slide at init_slides, index 0. Without this pass the slides of other
    // sets would claim that place, and slides could not be told apart by position.
    for (std::size_t k = 0; k < v.slides.size(); ++k) {
        v.slides[k].set = set;
        v.slides[k].indexInSet = static_cast<int>(k);
    }
    return v;
}

std::array<WizardVariant, kSlideSetCount> ComposeVariants()
{
    std::array<WizardVariant, kSlideSetCount> variants;
    // The cast relies on the enumerators running from 0 without gaps. That also makes
    // variants[static_cast<int>(set)] the variant of that set.
    for (int i = 0; i < kSlideSetCount; ++i)
        variants[i] = ComposeVariant(static_cast<SlideSet>(i));
    return variants;
}

} // namespace Quenrix
