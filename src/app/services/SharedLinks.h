#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <functional>

// The brand of a build: its product word and the pictures and tutorial clips of its screens
// (SharedLinks), and the controller that publishes the word and applies the rest to whatever
// screens are present (LinkShareController). The composition root makes both at start-up;
// the wizard takes its clips from the record. UI thread only.
namespace Quenrix {

class SiteSettings;

// The tutorial clips of the record, in the record's field order.
enum class ClipField : int {
    t_unpacking_video,
    t_remove_foil_video,
    t_insert_cartridge_video,
    t_insert_cartridge_video_water,
    t_remove_cap_from_cartridge_video,
    t_remove_cap_from_cartridge_video_water,
    t_unpack_swab_video,
    t_screen_mobile_nasal_video,
    t_direct_swab_in_cartridge_in_device_video,
    t_close_cartridge_in_device_video,
    t_mobile_indirect1_swab_in_probirka_video,
    t_mobile_indirect2_probirka_into_cartridge_video,
    t_remove_cap_from_cartridge_desk_video,
    t_remove_cap_from_cartridge_desk_video_water,
    t_close_cap_from_cartridge_desk_video,
    t_direct_swab_cartridge_video,
    t_indirect_insert_desktop_video,
    t_desktop_swab_new_video,
};
inline constexpr std::size_t kClipFieldCount = 18;

enum class PictureField : int {
    logo_quenrix_left,
    logo_intro,
    logo_cropped,
    device_icon_bottom,
    intro_logo_mobile,
    pic_device_turn_on,
    pic_device_ready,
    options_logo_mobile,
};
inline constexpr std::size_t kPictureFieldCount = 8;

QString ClipFieldName(ClipField field);
QString PictureFieldName(PictureField field);

// The brand record. Clips and pictures are file paths; "" where the brand has none.
struct SharedLinks {
    QString defaultPath;
    QString quenrix_word;
    std::array<QString, kClipFieldCount> clips;
    std::array<QString, kPictureFieldCount> pictures;

    const QString& Clip(ClipField f) const { return clips[static_cast<std::size_t>(f)]; }
    QString& Clip(ClipField f) { return clips[static_cast<std::size_t>(f)]; }
    const QString& Picture(PictureField f) const { return pictures[static_cast<std::size_t>(f)]; }

    // The record of this build: the product word of the site settings ("Quenrix" when they
    // name none) and the clips rendered into `clipFolder` (see DefaultClipFolder).
    static SharedLinks ForBuild(const SiteSettings& settings, const QString& clipFolder);
    // "tutorial" beside the executable, where the build puts the rendered clips; else
    // ../share/quenrix/tutorial from it, where the package installs them.
    static QString DefaultClipFolder();

    // The clip a wizard slide shows (its clip name in WizardSlides' catalogue) and the still
    // picture shown while it does not play; "" when the slide's clip is unknown or absent.
    QString ClipOfSlide(const QString& slideClip) const;
    QString StillOfSlide(const QString& slideClip) const;
    // The field a slide's clip comes from; false for a name the layout does not use.
    static bool FieldOfSlide(const QString& slideClip, ClipField* field);
};

// A screen's video player that takes its clip from the record.
class IClipTarget {
public:
    virtual ~IClipTarget() = default;
    virtual void SetClip(const QString& path) = 0;
};

class IPictureTarget {
public:
    virtual ~IPictureTarget() = default;
    virtual void SetPicture(const QString& path) = 0;
};

class ITextTarget {
public:
    virtual ~ITextTarget() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
};

class LinkShareController {
public:
    // The product word every part of the application uses, set by Init().
    static QString quenrix_word;

    explicit LinkShareController(SharedLinks record);
    ~LinkShareController();
    LinkShareController(const LinkShareController&) = delete;
    LinkShareController& operator=(const LinkShareController&) = delete;

    // The screens' players, picture widgets and legal label; nullptr where a screen has none.
    // The two water clips have no player of their own.
    void SetPlayer(ClipField field, IClipTarget* player);
    void SetPictureWidget(PictureField field, IPictureTarget* widget);
    void SetLegalLabel(ITextTarget* label) { legalLabel = label; }

    // Publishes the record's product word.
    void Init();
    // Init(), then every present player gets its clip, every present picture widget its
    // picture, and the legal label names this brand.
    void ApplyAllData();

    // The legal text with the other brand's word replaced by this build's; unchanged when the
    // word is neither brand's.
    static QString BrandLegalText(const QString& text, const QString& productWord);

    const SharedLinks& Record() const { return record; }

private:
    SharedLinks record;
    std::array<IClipTarget*, kClipFieldCount> players{};
    std::array<IPictureTarget*, kPictureFieldCount> pictureWidgets{};
    ITextTarget* legalLabel = nullptr;
};

} // namespace Quenrix
