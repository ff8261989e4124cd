/*
 * Builds the brand record of a build and hands its contents to the screens. ForBuild() takes the
 * product word from the site settings and fills in the clips it finds on disk; wizard slides then
 * look up their clip and still picture by the slide's clip name. LinkShareController keeps its own
 * copy of the record and plain pointers to the registered players, widgets and label, which it
 * does not own. ApplyAllData() publishes the word first and then updates the registered targets,
 * so targets must be registered before that call to receive anything from it.
 */
#include "app/services/SharedLinks.h"

#include "records/SiteSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <utility>

Q_LOGGING_CATEGORY(lcBranding, "quenrix.services.branding")

namespace Quenrix {

namespace {

// Indexed by the ClipField value, so the order here must match the enum; a new field needs an
// entry in the same place and a higher kClipFieldCount.
constexpr const char* kClipNames[kClipFieldCount] = {
    "t_unpacking_video",
    "t_remove_foil_video",
    "t_insert_cartridge_video",
    "t_insert_cartridge_video_water",
    "t_remove_cap_from_cartridge_video",
    "t_remove_cap_from_cartridge_video_water",
    "t_unpack_swab_video",
    "t_screen_mobile_nasal_video",
    "t_direct_swab_in_cartridge_in_device_video",
    "t_close_cartridge_in_device_video",
    "t_mobile_indirect1_swab_in_probirka_video",
    "t_mobile_indirect2_probirka_into_cartridge_video",
    "t_remove_cap_from_cartridge_desk_video",
    "t_remove_cap_from_cartridge_desk_video_water",
    "t_close_cap_from_cartridge_desk_video",
    "t_direct_swab_cartridge_video",
    "t_indirect_insert_desktop_video",
    "t_desktop_swab_new_video",
};

// Follows the order of PictureField in the same way, read row by row.
constexpr const char* kPictureNames[kPictureFieldCount] = {
    "logo_quenrix_left", "logo_intro",         "logo_cropped",     "device_icon_bottom",
    "intro_logo_mobile", "pic_device_turn_on", "pic_device_ready", "options_logo_mobile",
};

// The rendered clips of this build (assets/tutorial/scenes.json) and the fields they fill.
struct ClipFile {
    ClipField field;
    const char* file;
};
// Ten of the eighteen fields have a rendered clip; ForBuild() leaves the others empty. The file
// names carry no folder or suffix, which ForBuild() adds.
constexpr ClipFile kClipFiles[] = {
    {ClipField::t_unpacking_video, "unpacking"},
    {ClipField::t_remove_foil_video, "remove_foil"},
    {ClipField::t_insert_cartridge_video, "insert_cartridge"},
    {ClipField::t_remove_cap_from_cartridge_desk_video, "remove_cap"},
    {ClipField::t_direct_swab_cartridge_video, "direct_swab"},
    {ClipField::t_indirect_insert_desktop_video, "indirect_insert"},
    {ClipField::t_screen_mobile_nasal_video, "nasal_swab"},
    {ClipField::t_desktop_swab_new_video, "nasopharyngeal_swab"},
    {ClipField::t_mobile_indirect1_swab_in_probirka_video, "sample_into_tube"},
    {ClipField::t_mobile_indirect2_probirka_into_cartridge_video, "tube_into_cartridge"},
};

// The wizard layout's clip names and the record's fields.
struct SlideClip {
    const char* slideClip;
    ClipField field;
};
// Several slides may share a field, as "saliva" and "sputum" do. The names are compared exactly,
// including case and spaces.
constexpr SlideClip kSlideClips[] = {
    {"unpack", ClipField::t_unpacking_video},
    {"foil", ClipField::t_remove_foil_video},
    {"pierce", ClipField::t_remove_cap_from_cartridge_desk_video},
    {"insert", ClipField::t_insert_cartridge_video},
    {"direct", ClipField::t_direct_swab_cartridge_video},
    {"indirect", ClipField::t_indirect_insert_desktop_video},
    {"nasal swab", ClipField::t_screen_mobile_nasal_video},
    {"nasopharyngeal swab", ClipField::t_desktop_swab_new_video},
    {"saliva", ClipField::t_mobile_indirect1_swab_in_probirka_video},
    {"sputum", ClipField::t_mobile_indirect1_swab_in_probirka_video},
    {"transport tube", ClipField::t_mobile_indirect2_probirka_into_cartridge_video},
};

const QString kQuenrix = QStringLiteral("Quenrix");
const QString kTavrel = QStringLiteral("Tavrel");

} // namespace

QString ClipFieldName(ClipField field)
{
    // The cast turns a negative value into a very large one, so the single upper bound check below
    // rejects values out of range on both sides and gives an empty name.
    const auto i = static_cast<std::size_t>(field);
    return i < kClipFieldCount ? QString::fromLatin1(kClipNames[i]) : QString();
}

QString PictureFieldName(PictureField field)
{
    const auto i = static_cast<std::size_t>(field);
    return i < kPictureFieldCount ? QString::fromLatin1(kPictureNames[i]) : QString();
}

QString SharedLinks::DefaultClipFolder()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/tutorial");
    // Only the folder beside the executable is checked; the installed path is returned whether or
    // not it exists, and ForBuild() then warns about each clip it does not find.
    if (QFileInfo(beside).isDir())
        return beside;
    // Installed: <prefix>/bin/quenrix takes them from <prefix>/share/quenrix/tutorial.
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../share/quenrix/tutorial"));
}

SharedLinks SharedLinks::ForBuild(const SiteSettings& settings, const QString& clipFolder)
{
    SharedLinks links;
    links.quenrix_word = settings.ProductWord();
    for (const ClipFile& c : kClipFiles) {
        const QString path =
            clipFolder + QLatin1Char('/') + QString::fromLatin1(c.file) + QStringLiteral(".webm");
        // A missing clip is only logged: its field stays empty, and the slides that use it get an
        // empty path instead of one that cannot be opened.
        if (QFileInfo::exists(path))
            links.Clip(c.field) = path;
        else
            qCWarning(lcBranding).noquote() << "Tutorial clip missing:" << path;
    }
    return links;
}

bool SharedLinks::FieldOfSlide(const QString& slideClip, ClipField* field)
{
    // On a miss the output field is left as it was, so callers must test the result before they
    // use it. A match writes through the pointer without a check, so it must not be null.
    for (const SlideClip& s : kSlideClips) {
        if (slideClip == QLatin1String(s.slideClip)) {
            *field = s.field;
            return true;
        }
    }
    return false;
}

QString SharedLinks::ClipOfSlide(const QString& slideClip) const
{
    ClipField field{};
    // An unknown slide name and a field without a clip both end as an empty string, so callers
    // cannot tell them apart.
    return FieldOfSlide(slideClip, &field) ? Clip(field) : QString();
}

QString SharedLinks::StillOfSlide(const QString& slideClip) const
{
    // The still is rendered beside its clip: the clip's last frame.
    const QString clip = ClipOfSlide(slideClip);
    if (clip.isEmpty())
        return {};
    const QFileInfo info(clip);
    // Only the last suffix is replaced: tutorial/unpacking.webm leads to tutorial/unpacking.png in
    // the same folder.
    const QString still =
        info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".png");
    return QFileInfo::exists(still) ? still : QString();
}

// --- LinkShareController ----------------------------------------------------------------------

QString LinkShareController::quenrix_word = QStringLiteral("Quenrix");

LinkShareController::LinkShareController(SharedLinks links) : record(std::move(links))
{
}

LinkShareController::~LinkShareController() = default;

void LinkShareController::SetPlayer(ClipField field, IClipTarget* player)
{
    // The water clips are played by the players of their dry counterparts' screens.
    if (field == ClipField::t_insert_cartridge_video_water
        || field == ClipField::t_remove_cap_from_cartridge_video_water)
        return;
    // A second call for the same field replaces the first, and nullptr removes the player. The
    // index is not checked, so the field must be one of the enum's values.
    players[static_cast<std::size_t>(field)] = player;
}

void LinkShareController::SetPictureWidget(PictureField field, IPictureTarget* widget)
{
    pictureWidgets[static_cast<std::size_t>(field)] = widget;
}

void LinkShareController::Init()
{
    // The word is static, so it is shared by the whole application and the last controller to run
    // Init() decides it.
    quenrix_word = record.quenrix_word;
}

void LinkShareController::ApplyAllData()
{
    qCInfo(lcBranding) << "ApplyAllData clicked";
    // Must come before the legal label is updated, since that text is branded with the word
    // published here.
    Init();
    // A registered player whose field has no clip is still called, with an empty path, so it must
    // accept one.
    for (std::size_t i = 0; i < kClipFieldCount; ++i)
        if (players[i])
            players[i]->SetClip(record.clips[i]);
    for (std::size_t i = 0; i < kPictureFieldCount; ++i)
        if (pictureWidgets[i])
            pictureWidgets[i]->SetPicture(record.pictures[i]);
    if (legalLabel)
        legalLabel->SetText(BrandLegalText(legalLabel->Text(), quenrix_word));
}

QString LinkShareController::BrandLegalText(const QString& text, const QString& productWord)
{
    QString branded = text;
    // The product word is compared without regard to case, but the replacement in the text is
    // case-sensitive. With "tavrel" as the word, "Quenrix Ltd" becomes "Tavrel Ltd", while
    // "QUENRIX" stays as it is.
    if (productWord.compare(kQuenrix, Qt::CaseInsensitive) == 0)
        branded.replace(kTavrel, kQuenrix);
    else if (productWord.compare(kTavrel, Qt::CaseInsensitive) == 0)
        branded.replace(kQuenrix, kTavrel);
    return branded;
}

} // namespace Quenrix
