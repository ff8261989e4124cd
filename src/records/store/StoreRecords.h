#pragma once

#include "analysis/Sample.h"
#include "protocol/Records.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The records of the application data store (dv.dat, gp.dat, cf.dat). Members keep the names
// and order of the stored .NET types, because that order is the file layout. Strings are
// QString: a null QString is a null .NET string, QStringLiteral("") an empty one; the
// difference survives a load and a save. Classes that .NET shares by reference (users, tests)
// are held by shared_ptr so that a shared object stays one object in memory and in the file.
namespace Quenrix {

// CompletedTests.AnalizType: the target of one channel. Values outside 0..9 read from a file
// are kept as they are.
enum class AnalizType : std::int32_t {
    none = 0,
    fluA = 1,
    fluB = 2,
    covid = 3,
    IPC = 4,
    GBS = 5,
    CT = 6,
    NG = 7,
    MTB = 8,
    MG = 9,
};

// CompletedTests.TestStatus.
enum class TestStatus : std::int32_t {
    started = 0,
    progress_connected = 1,
    progress_disconnected = 2,
    error = 3,
    stopped = 4,
    completed_nodata = 5,
    completed = 6,
    busy = 7,
    available = 8,
    ready = 9,
    in_progress = 10,
    user_aborted = 11,
    finished = 12,
};

// The settings ("/dv.dat").
struct BasicParamsData {
    static constexpr int CurrentVersion = 102;

    int version = CurrentVersion;
    QString param_selectedLang = QStringLiteral("English");
    AnalizType type1 = AnalizType::none;
    AnalizType type2 = AnalizType::IPC;
    AnalizType type3 = AnalizType::covid;
    AnalizType type4 = AnalizType::none;
    int treshhold = 30;
    int ampTime = 35;
    bool autoPosition = true;
    QString savePath = QStringLiteral("");
    bool isBluetooth = true;
    int curSmoothAlg = 0;
    bool showIntro = true;
    bool antiAliasing = true;
    QString doctors_email = QStringLiteral("");
    bool isTutorialEnabled = true;
    bool isNonDirect = true;
    bool saveAllTests = false;
    bool exportToLis = false;
    bool isThreeCovid = false;
    bool isDefaultKey = false;
    QString default_code = QStringLiteral("");
    bool isCorporate = false;
    bool isManual = false;
    bool isDirectNew = false;
    bool isPuncture = false;
    bool isSaliva = false;
    bool isAutoloadSuspended = false;
    int isThreeCovidNew = 0;
    int ng_multiplier = 5;
    int numClusters = 2;

    friend bool operator==(const BasicParamsData&, const BasicParamsData&) = default;
};

struct UserData {
    QString username = QStringLiteral("");
    QString userpassword = QStringLiteral(""); // MD5 digest, 32 lowercase hex digits
    bool isAdmin = false;
    QString fullName = QStringLiteral("");
    QString passport = QStringLiteral("");
    QString date_of_birth = QStringLiteral("");
    QString email = QStringLiteral("");
    QString phone = QStringLiteral("");
    QString doctors_name = QStringLiteral("");
    QString doctors_email = QStringLiteral("");
    QString clinic_address = QStringLiteral("");
    QString gender = QStringLiteral("");
    QString clinic_name = QStringLiteral("");

    friend bool operator==(const UserData&, const UserData&) = default;
};

// A device's place in a cluster.
struct GadgetData {
    QString uid = QStringLiteral("");
    QString master_uid = QStringLiteral("");
    std::uint8_t nAddress = 0;
    int positionInCluster = 0;
    int clusterPosition = 0;

    friend bool operator==(const GadgetData&, const GadgetData&) = default;
};

// The parameters decoded from one test code.
struct WizardSelectedPreset {
    QString code;
    AnalizType channel1 = AnalizType::none;
    AnalizType channel2 = AnalizType::none;
    AnalizType channel3 = AnalizType::none;
    AnalizType channel4 = AnalizType::none;
    int threshold = 0;
    int ampTime = 0;
    int zabType = 0;
    bool isDirect = false;
    bool isProkol = false;

    friend bool operator==(const WizardSelectedPreset&, const WizardSelectedPreset&) = default;
};

// What a stored sample held that Sample has no room for: a null States, Channels or
// ThresholdTimes array, null points in the grid. Reading puts stand-ins there (the default
// arrays, StandInPoint(row)); writing turns a stand-in that is still unchanged back into null,
// so a store that is read and saved keeps its content.
struct StoredSampleNulls {
    bool states = false;
    bool channels = false;
    bool thresholdTimes = false;
    std::vector<std::pair<int, int>> points; // (row, column), in row-major order

    static Point StandInPoint(int row) { return Point{static_cast<double>(row), 0, 0}; }
    bool Empty() const { return !states && !channels && !thresholdTimes && points.empty(); }
    friend bool operator==(const StoredSampleNulls&, const StoredSampleNulls&) = default;
};

// One test, running or archived.
struct CompletedTests {
    QString id;
    std::optional<WizardSelectedPreset> preset;
    QString startDate;
    QString startTime;
    QString deviceID;
    QString cartridgeID;
    TestStatus status = TestStatus::started;
    SDeviceStatus deviceStatus;
    QString profileName;
    int timeDateUnix = 0;
    int timeDateUnixAmplificationStarted = -1;
    int errorCode = 0;
    QString myEmail = QStringLiteral("");
    QString doctorsEmail = QStringLiteral("");
    int res1 = 0;
    int res2 = 0;
    int res3 = 0;
    int res4 = 0;
    int treshhold = 120;
    int timeToTest = 0;
    int ampTime = 0;
    int percent = 0;
    AnalizType type1 = AnalizType::none;
    AnalizType type2 = AnalizType::none;
    AnalizType type3 = AnalizType::none;
    AnalizType type4 = AnalizType::none;
    QString points1;
    QString points2;
    QString points3;
    QString points4;
    std::optional<Sample> sample;
    bool hasPoints = false;
    int cntPoints = 0;
    bool knownTest = false;
    int pointsStamp = 0;
    bool isErrorSaved = false;
    bool showMarker = false;
    bool isLisSaved = false;

    // Not a member of the stored type: see StoredSampleNulls.
    StoredSampleNulls sampleNulls;

    friend bool operator==(const CompletedTests&, const CompletedTests&) = default;
};

// The record takes the preset and what it fixes: threshold, amplification time and the
// four targets.
void TakePreset(CompletedTests& test, const WizardSelectedPreset& preset);

using UserPtr = std::shared_ptr<UserData>;
using TestPtr = std::shared_ptr<CompletedTests>;

// A string-keyed dictionary that enumerates in the order its pairs were stored or added, as
// the stored dictionaries do. Small (one entry per device), so lookups are linear.
template <typename T>
class StringDictionary {
public:
    using Pair = std::pair<QString, T>;

    const T* Find(const QString& key) const
    {
        for (const Pair& pair : pairs)
            if (pair.first == key)
                return &pair.second;
        return nullptr;
    }
    T* Find(const QString& key) { return const_cast<T*>(std::as_const(*this).Find(key)); }
    bool Contains(const QString& key) const { return Find(key) != nullptr; }
    // Replaces the value of an existing key in place, or appends.
    void Set(const QString& key, T value)
    {
        if (T* existing = Find(key))
            *existing = std::move(value);
        else
            pairs.emplace_back(key, std::move(value));
    }
    bool Remove(const QString& key)
    {
        for (auto it = pairs.begin(); it != pairs.end(); ++it) {
            if (it->first == key) {
                pairs.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { pairs.clear(); }
    std::size_t Size() const { return pairs.size(); }
    bool Empty() const { return pairs.empty(); }
    auto begin() const { return pairs.begin(); }
    auto end() const { return pairs.end(); }
    auto begin() { return pairs.begin(); }
    auto end() { return pairs.end(); }

    friend bool operator==(const StringDictionary&, const StringDictionary&) = default;

private:
    std::vector<Pair> pairs;
};

// Users, tests and device assignments ("/gp.dat").
struct GameProgressData {
    UserPtr currentUser;
    std::vector<UserPtr> users;
    std::vector<TestPtr> completedTests;
    std::vector<GadgetData> assignedGadgets;
    TestPtr currentTest;
    StringDictionary<TestPtr> gadgetDict;
    StringDictionary<QString> uidToManufact;

    // A fresh store: only the administrator "Admin" with the given password digest.
    static GameProgressData Default(const QString& adminPasswordMd5);
};

// The test code table ("/cf.dat").
struct JsonWizardCoder {
    QString version;
    QString delivery;
    std::vector<QString> shortCodes;
    std::vector<QString> longCodes;
    std::vector<QString> temperatures;

    // The table the application carries: version "16", delivery "505", 50 codes.
    static JsonWizardCoder BuiltIn();

    friend bool operator==(const JsonWizardCoder&, const JsonWizardCoder&) = default;
};

// Everything the three store files hold.
struct StoreContent {
    BasicParamsData basicParamsData;
    GameProgressData progress;
    JsonWizardCoder basicCodes;
};

// Compares the objects behind the pointers, not the pointers (null equals null only).
bool SameContent(const GameProgressData& a, const GameProgressData& b);

} // namespace Quenrix
