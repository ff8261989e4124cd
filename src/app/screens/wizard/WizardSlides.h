#pragma once

#include <QString>

#include <array>
#include <vector>

// The new-test wizard's slide catalogue: the slide sets a run is put together from and, for
// each set, its slides in the order they are shown, with their header and instruction keys,
// tutorial clips and kinds. NewtestDesktop chooses the sets a run shows and marks the slides
// it has shown.
namespace Quenrix {

// The slide sets a run is made of, in the order the screen layout lists them.
enum class SlideSet : int {
    japan_slides_ultrashort,
    japan_slides_ultrashort_puncture,
    japan_slides_puncture_direct_sluna,
    japan_slides_puncture_direct_nos,
    japan_slides_puncture_indirect_sluna,
    japan_slides_puncture_indirect_nos,
    japan_slides_plenka_direct_sluna,
    japan_slides_plenka_direct_nos,
    japan_slides_plenka_indirect_sluna,
    japan_slides_plenka_indirect_nos,
    init_slides,
    skip_version,
    mobile_nazal_direct,
    mobile_nazal_indirect,
    mobile_nazal_direct_piercing,
    mobile_nazal_indirect_piercing,
    mobile_sluna_direct,
    mobile_sluna_indirect,
    mobile_sluna_direct_piercing,
    mobile_sluna_indirect_piercing,
    desktop_nazofar_second,
    desktop_nazofar_third_swab_direct,
    desktop_nazofar_third_swab_indirect,
    desktop_nazofar_third_utmvtm_direct,
    desktop_nazofar_third_utmvtm_indirect,
    desktop_nazofar_third_swab_direct_piercing,
    desktop_nazofar_third_swab_indirect_piercing,
    desktop_nazofar_third_utmvtm_direct_piercing,
    desktop_nazofar_third_utmvtm_indirect_piercing,
    desktop_nazofar_third_mokrota_direct,
    desktop_nazofar_third_mokrota_indirect,
    desktop_nazofar_third_mokrota_direct_piercing,
    desktop_nazofar_third_mokrota_indirect_piercing,
};
inline constexpr int kSlideSetCount = 33;
QString SlideSetName(SlideSet set);

// One slide: what it carries and, for instruction slides, its text and tutorial clip.
struct WizardElement {
    SlideSet set = SlideSet::init_slides;
    int indexInSet = 0;
    QString customHeader; // localization key of the wizard header
    QString textKey;      // localization key of the instruction, "" on entry slides
    QString clip;         // tutorial clip name, "" when the slide has none
    bool isPausable = false;
    bool isSkipToThis = false;
    bool isSkipDisabled = false;
    bool isFinal = false;
    bool isCodeParser = false;
    bool isText = false;
    bool isAcceptParams = false;
    bool isMovie = false;
    bool isEnterNext = false;
    bool isSwabUtm = false;
    bool isShown = false;

    void Init() { isShown = false; }
    // The previous isShown; the slide counts as shown from now on.
    bool Show()
    {
        const bool before = isShown;
        isShown = true;
        return before;
    }
    bool NeedPause(bool isShownBefore) const { return isPausable && !isShownBefore; }
};

struct WizardVariant {
    SlideSet set = SlideSet::init_slides;
    std::vector<WizardElement> slides;
};

// The slides of `set` in the order they are shown, each knowing its set and its place in it.
WizardVariant ComposeVariant(SlideSet set);
// Every set's variant, indexed by the set.
std::array<WizardVariant, kSlideSetCount> ComposeVariants();

} // namespace Quenrix
