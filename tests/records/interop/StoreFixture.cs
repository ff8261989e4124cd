// StoreFixture — interoperability fixture for the data store files (dv.dat, gp.dat, cf.dat).
//
// Uses the platform's own BinaryFormatter (Mono) so the C++ codec can be checked against
// streams it did not write itself, and so streams written by the C++ codec can be read back.
//
// Build (two executables; both must be named StoreFixture.exe so the library name written
// into the streams, "StoreFixture, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null",
// is the same for both and only the member naming of Sample/Point differs):
//   mcs -out:fields/StoreFixture.exe StoreFixture.cs                       # Sample/Point as fields
//   mcs -define:AUTOPROPS -out:autoprops/StoreFixture.exe StoreFixture.cs  # <X>k__BackingField
//
// Run (TZ=UTC keeps local date-times stable):
//   mono StoreFixture.exe write DIR [default|rich|large N]   writes DIR/{dv,gp,cf}.dat
//   mono StoreFixture.exe dump DIR [--as-loaded]             prints the store as JSON
//       (the JSON form of `quenrix-cli store export`; --as-loaded applies the start-up rules:
//        missing file or stale version -> defaults, ng_multiplier = 1, numClusters 0 -> 2)
//   mono StoreFixture.exe time DIR N                         times save+load of a gp.dat with N tests
//       of 80 rows (one JSON line: saveMs, loadMs, bytes, peakMemoryBytes = the process's VmHWM)
//
// The administrator digest written by `default` is MD5("fixture-admin") unless the environment
// variable QX_FIXTURE_ADMIN_MD5 gives another one (the site setting of the build under test).
//
// Type naming: Sample, Point, their enumerations, SDeviceStatus and its enumerations live in
// namespace Quenrix; the store records are in the global namespace, with AnalizType and
// TestStatus nested in CompletedTests (stream names CompletedTests+AnalizType, ...).
// Reading ignores the library name of the stream (see AnyLibraryBinder), so files written by
// the C++ codec under any library name load here.

using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;
using System.Text.RegularExpressions;

namespace Quenrix
{
    [Serializable] public enum DeviceStatus : byte
    { Initialization = 0, Available = 1, Ready = 2, InProgress = 3, Finished = 4, Error = 5, Maintenance = 6, FirmwareUpdate = 7, Warning = 8 }

    [Serializable] public enum AssayStatus : byte
    { Rejected = 0, Injected = 1, Ready = 2, Used = 3, Expired = 4, Error = 5, UnsupportedFirmware = 6, UnsupportedSoftware = 7 }

    [Serializable, Flags] public enum Flag : byte
    { PoweredUpRecently = 1, UserInterrupted = 2, ErrorInterrupted = 4, Pretreatment = 8, ErrorReset = 16, ClusterChanged = 32, WarningTripped = 64 }

    [Serializable] public struct SDeviceStatus
    {
        public DeviceStatus status;
        public AssayStatus assayStatus;
        public ushort uSecFromStart;
        public ushort uPercentComplete;
        public ushort uTemp;
        public ushort uCntPoints;
        public Flag Flags;
        public byte uPercentBatteryCharge;
        public ushort uLastError;
        public ushort uCntErrors;
        public ushort uPretreatmentStep;
        public ushort uNpressPoint;
    }

    [Serializable] public enum ChannelType { Covid19 = 0, FluA = 1, FluB = 2, IPC = 3, GBS = 4, CT = 5, NG = 6, MTB = 7, none = 8, MG = 9 }
    [Serializable] public enum SampleState { Negative = 0, Positive = 1, Valid = 2, Invalid = 3, Unknown = 4, None = 5, IPC_Valid = 6, IPC_Invalid = 7, IPC_Unknown = 8 }
    [Serializable] public enum SampleStatus { Progress = 0, Finished = 1, Error = 2, Unknown = 3, Cancelled = 4 }

#if AUTOPROPS
    [Serializable] public class Point
    {
        public double X { get; set; }
        public double Y { get; set; }
        public double RawY { get; set; }
    }

    [Serializable] public class Sample
    {
        public string User { get; set; }
        public DateTime? DateTimeStart { get; set; }
        public DateTimeOffset? Time { get; set; }
        public string Id { get; set; }
        public string Barcode { get; set; }
        public int? Threshold { get; set; }
        public SampleState[] States { get; set; }
        public ChannelType[] Channels { get; set; }
        public DateTimeOffset?[] ThresholdTimes { get; set; }
        public SampleStatus? Status { get; set; }
        public Point[,] Points { get; set; }

        public Sample()
        {
            States = new[] { SampleState.Invalid, SampleState.Invalid, SampleState.Invalid, SampleState.Invalid };
            Channels = new[] { ChannelType.none, ChannelType.none, ChannelType.none, ChannelType.none };
            ThresholdTimes = new DateTimeOffset?[4];
        }
    }
#else
    [Serializable] public class Point
    {
        public double X;
        public double Y;
        public double RawY;
    }

    [Serializable] public class Sample
    {
        public string User;
        public DateTime? DateTimeStart;
        public DateTimeOffset? Time;
        public string Id;
        public string Barcode;
        public int? Threshold;
        public SampleState[] States = { SampleState.Invalid, SampleState.Invalid, SampleState.Invalid, SampleState.Invalid };
        public ChannelType[] Channels = { ChannelType.none, ChannelType.none, ChannelType.none, ChannelType.none };
        public DateTimeOffset?[] ThresholdTimes = new DateTimeOffset?[4];
        public SampleStatus? Status;
        public Point[,] Points;
    }
#endif
}

[Serializable] public class BasicParamsData
{
    public int version = 102;
    public string param_selectedLang = "English";
    public CompletedTests.AnalizType type1 = CompletedTests.AnalizType.none;
    public CompletedTests.AnalizType type2 = CompletedTests.AnalizType.IPC;
    public CompletedTests.AnalizType type3 = CompletedTests.AnalizType.covid;
    public CompletedTests.AnalizType type4 = CompletedTests.AnalizType.none;
    public int treshhold = 30;
    public int ampTime = 35;
    public bool autoPosition = true;
    public string savePath = "";
    public bool isBluetooth = true;
    public int curSmoothAlg = 0;
    public bool showIntro = true;
    public bool antiAliasing = true;
    public string doctors_email = "";
    public bool isTutorialEnabled = true;
    public bool isNonDirect = true;
    public bool saveAllTests = false;
    public bool exportToLis = false;
    public bool isThreeCovid = false;
    public bool isDefaultKey = false;
    public string default_code = "";
    public bool isCorporate = false;
    public bool isManual = false;
    public bool isDirectNew = false;
    public bool isPuncture = false;
    public bool isSaliva = false;
    public bool isAutoloadSuspended = false;
    public int isThreeCovidNew = 0;
    public int ng_multiplier = 5;
    public int numClusters = 2;
}

[Serializable] public class UserData
{
    public string username = "";
    public string userpassword = "";
    public bool isAdmin = false;
    public string fullName = "";
    public string passport = "";
    public string date_of_birth = "";
    public string email = "";
    public string phone = "";
    public string doctors_name = "";
    public string doctors_email = "";
    public string clinic_address = "";
    public string gender = "";
    public string clinic_name = "";
}

[Serializable] public class GadgetData
{
    public string uid = "";
    public string master_uid = "";
    public byte nAddress;
    public int positionInCluster;
    public int clusterPosition;
}

[Serializable] public class WizardSelectedPreset
{
    public string code;
    public CompletedTests.AnalizType channel1;
    public CompletedTests.AnalizType channel2;
    public CompletedTests.AnalizType channel3;
    public CompletedTests.AnalizType channel4;
    public int threshold;
    public int ampTime;
    public int zabType;
    public bool isDirect;
    public bool isProkol;
}

[Serializable] public class CompletedTests
{
    [Serializable] public enum AnalizType { none = 0, fluA = 1, fluB = 2, covid = 3, IPC = 4, GBS = 5, CT = 6, NG = 7, MTB = 8, MG = 9 }

    [Serializable] public enum TestStatus
    {
        started = 0, progress_connected = 1, progress_disconnected = 2, error = 3, stopped = 4, completed_nodata = 5,
        completed = 6, busy = 7, available = 8, ready = 9, in_progress = 10, user_aborted = 11, finished = 12
    }

    public string id;
    public WizardSelectedPreset preset;
    public string startDate;
    public string startTime;
    public string deviceID;
    public string cartridgeID;
    public TestStatus status = TestStatus.started;
    public Quenrix.SDeviceStatus deviceStatus;
    public string profileName;
    public int timeDateUnix = 0;
    public int timeDateUnixAmplificationStarted = -1;
    public int errorCode = 0;
    public string myEmail = "";
    public string doctorsEmail = "";
    public int res1, res2, res3, res4;
    public int treshhold = 120;
    public int timeToTest = 0;
    public int ampTime = 0;
    public int percent = 0;
    public AnalizType type1 = AnalizType.none;
    public AnalizType type2 = AnalizType.none;
    public AnalizType type3 = AnalizType.none;
    public AnalizType type4 = AnalizType.none;
    public string points1, points2, points3, points4;
    public Quenrix.Sample sample;
    public bool hasPoints = false;
    public int cntPoints = 0;
    public bool knownTest = false;
    public int pointsStamp = 0;
    public bool isErrorSaved = false;
    public bool showMarker = false;
    public bool isLisSaved = false;
}

[Serializable] public class GameProgressData
{
    public UserData currentUser;
    public List<UserData> users = new List<UserData>();
    public List<CompletedTests> completedTests = new List<CompletedTests>();
    public List<GadgetData> assignedGadgets = new List<GadgetData>();
    public CompletedTests currentTest;
    public Dictionary<string, CompletedTests> gadgetDict = new Dictionary<string, CompletedTests>();
    public Dictionary<string, string> uidToManufact = new Dictionary<string, string>();
}

[Serializable] public class JsonWizardCoder
{
    public string version;
    public string delivery;
    public List<string> shortCodes;
    public List<string> longCodes;
    public List<string> temperatures;
}

// Resolves our record types whatever library name the stream carries (also inside generic arguments).
sealed class AnyLibraryBinder : SerializationBinder
{
    static readonly Dictionary<string, Type> Ours = new Dictionary<string, Type>();
    static readonly Regex GenericArg = new Regex(@"\[([^\[\],]+),[^\[\]]*\]");

    static AnyLibraryBinder()
    {
        foreach (var t in Assembly.GetExecutingAssembly().GetTypes())
            if (t.FullName != null) Ours[t.FullName] = t;
    }

    public override Type BindToType(string assemblyName, string typeName)
    {
        Type t;
        if (Ours.TryGetValue(typeName, out t)) return t;
        string rewritten = GenericArg.Replace(typeName, m =>
            Ours.TryGetValue(m.Groups[1].Value, out t) ? "[" + t.AssemblyQualifiedName + "]" : m.Value);
        return Type.GetType(rewritten + ", " + assemblyName) ?? Type.GetType(rewritten);
    }
}

static class Fixture
{
    static readonly string[] BuiltInShort = {
            "0011", "0213", "0314", "0516", "0415", "0617", "0718", "0819", "0910", "0123", "0224",
            "0325", "0426", "0527", "0628", "0729", "0820", "0921", "0134", "0235", "0336", "0437",
            "0538", "0639", "0033", "0730", "0831", "0932", "0145", "0156", "0167", "0257", "0279",
            "0280", "0291", "0358", "0370", "0381", "0392", "0471", "0493", "0550", "0572", "0594",
            "0651", "0673", "0695", "0752", "0774", "0796" };
    static readonly string[] BuiltInLong = {
            "1200010304020407", "1201010304020408", "0600010304020400", "0601010304020401",
            "1201000201000401", "1201000201001402", "1200000201000400", "1200000201001401",
            "1200010304021408", "0601000201001405", "0601000201000404", "0600000201001404",
            "0600000201000403", "0601010304021402", "0600010304021401", "1201010304021409",
            "0601010000020404", "0600010000020403", "0601010000021405", "0600010000021404",
            "1201010000020401", "1200010000020400", "1201010000021402", "1200010000021401",
            "1202020202010406", "1001010304020406", "1000010304020405", "1001010304021407",
            "1000010304021406", "1202000201000402", "1201020000010401", "1801000102000384",
            "1201010304020374", "0601010105050403", "1201010105050400", "0300010304020407",
            "0300020202010404", "0300020000010400", "0303000501002408", "0303000501002509",
            "0303000501002600", "0303000601002601", "0301040301022400", "0303080701062404",
            "0303010608070402", "0303010600000407", "0303010000070408", "0303010000080409",
            "0303010000050451", "0300020201020404" };

    static int Main(string[] args)
    {
        try
        {
            if (args.Length >= 2 && args[0] == "write")
            {
                string variant = args.Length > 2 ? args[2] : "default";
                Write(args[1], variant, args.Length > 3 ? int.Parse(args[3], CultureInfo.InvariantCulture) : 0);
                return 0;
            }
            if (args.Length >= 2 && args[0] == "dump")
            {
                Dump(args[1], args.Length > 2 && args[2] == "--as-loaded");
                return 0;
            }
            if (args.Length >= 3 && args[0] == "time")
            {
                Time(args[1], int.Parse(args[2], CultureInfo.InvariantCulture));
                return 0;
            }
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("StoreFixture: " + e.Message);
            return 1;
        }
        Console.Error.WriteLine("usage: StoreFixture write DIR [default|rich|large N] | dump DIR [--as-loaded] | time DIR N");
        return 2;
    }

    // ---------------------------------------------------------------- data

    static string Md5Hex(string text)
    {
        using (var md5 = System.Security.Cryptography.MD5.Create())
        {
            var sb = new StringBuilder();
            foreach (byte b in md5.ComputeHash(Encoding.ASCII.GetBytes(text))) sb.Append(b.ToString("x2"));
            return sb.ToString();
        }
    }

    static GameProgressData DefaultProgress()
    {
        var admin = new UserData { username = "Admin", isAdmin = true };
        admin.userpassword = Environment.GetEnvironmentVariable("QX_FIXTURE_ADMIN_MD5") ?? Md5Hex("fixture-admin");
        var p = new GameProgressData();
        p.users.Add(admin);
        return p;
    }

    static JsonWizardCoder BuiltInCodes()
    {
        var c = new JsonWizardCoder { version = "16", delivery = "505",
            shortCodes = new List<string>(BuiltInShort), longCodes = new List<string>(BuiltInLong),
            temperatures = new List<string>() };
        for (int i = 0; i < 44; i++) c.temperatures.Add("6700");
        return c;
    }

    static Quenrix.Sample MakeSample(int rows, int seed)
    {
        var s = new Quenrix.Sample();
        s.Points = new Quenrix.Point[rows, 4];
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < 4; c++)
            {
                double raw = 1000 + 37 * c + ((r * 7919 + c * 104729 + seed * 31) % 500);
                s.Points[r, c] = new Quenrix.Point { X = r, Y = raw / 3.0, RawY = raw };
            }
        return s;
    }

    static CompletedTests MakeTest(int i, int rows)
    {
        var t = new CompletedTests();
        t.id = (0x1A2B3C00 + i).ToString("X");
        t.deviceID = t.id;                      // same string object twice
        t.cartridgeID = "CART" + i.ToString(CultureInfo.InvariantCulture);
        t.startDate = "2024.3." + (1 + i % 28).ToString(CultureInfo.InvariantCulture);
        t.startTime = "9:5:" + (i % 60).ToString(CultureInfo.InvariantCulture);
        t.status = CompletedTests.TestStatus.completed;
        t.timeDateUnix = 1709283900 + i * 60;
        t.treshhold = 120; t.ampTime = 40; t.cntPoints = rows; t.knownTest = true;
        t.type1 = CompletedTests.AnalizType.covid; t.type2 = CompletedTests.AnalizType.fluB;
        t.type3 = CompletedTests.AnalizType.fluA; t.type4 = CompletedTests.AnalizType.IPC;
        t.preset = new WizardSelectedPreset { code = "1200010304020407", channel1 = t.type1, channel2 = t.type2,
            channel3 = t.type3, channel4 = t.type4, threshold = 120, ampTime = 40 };
        t.deviceStatus = new Quenrix.SDeviceStatus { status = Quenrix.DeviceStatus.Finished, assayStatus = Quenrix.AssayStatus.Used,
            uSecFromStart = (ushort)(rows * 30), uPercentComplete = 100, uTemp = 645, uCntPoints = (ushort)rows, uPercentBatteryCharge = 87 };
        var s = MakeSample(rows, i);
        s.User = "Admin"; s.Id = "M00" + i.ToString(CultureInfo.InvariantCulture); s.Barcode = t.cartridgeID; s.Threshold = 120;
        s.DateTimeStart = new DateTime(2024, 3, 1, 9, 5, 0, DateTimeKind.Local).AddMinutes(i);
        s.States = new[] { Quenrix.SampleState.Negative, Quenrix.SampleState.Negative, Quenrix.SampleState.Negative, Quenrix.SampleState.Positive };
        s.Channels = new[] { Quenrix.ChannelType.Covid19, Quenrix.ChannelType.FluB, Quenrix.ChannelType.FluA, Quenrix.ChannelType.IPC };
        s.ThresholdTimes[3] = new DateTimeOffset(1, 1, 1, 0, 21, 30, TimeSpan.Zero);
        s.Status = Quenrix.SampleStatus.Finished;
        t.sample = s;
        return t;
    }

    static void Rich(out BasicParamsData dv, out GameProgressData gp, out JsonWizardCoder cf)
    {
        dv = new BasicParamsData { param_selectedLang = "Русский", type1 = CompletedTests.AnalizType.MG,
            type2 = CompletedTests.AnalizType.IPC, type3 = CompletedTests.AnalizType.MTB, type4 = CompletedTests.AnalizType.NG,
            treshhold = -7, ampTime = int.MaxValue, autoPosition = false, savePath = "C:\\Ergebnisse\\Prüfung \"A\"\tß",
            isBluetooth = false, curSmoothAlg = 1, showIntro = false, antiAliasing = false, doctors_email = null,
            isTutorialEnabled = false, isNonDirect = false, saveAllTests = true, exportToLis = true, isThreeCovid = true,
            isDefaultKey = true, default_code = "0011", isCorporate = true, isManual = true, isDirectNew = true,
            isPuncture = true, isSaliva = true, isAutoloadSuspended = true, isThreeCovidNew = 2,
            ng_multiplier = 3, numClusters = 0 };

        gp = DefaultProgress();
        var nurse = new UserData { username = "Zoë Ågren", userpassword = Md5Hex("pässword"), fullName = "Zoë Ågren 李小龍 😀",
            passport = "AB\u00001234", date_of_birth = "1990-02-29", email = null, phone = "+49 30 123\r\n",
            doctors_name = "Dr. Ñúñez", doctors_email = "dr@example.invalid", clinic_address = "Straße 1\u0000\u0000",
            gender = "f", clinic_name = "" };
        gp.users.Add(nurse);
        gp.currentUser = nurse;                 // shared reference into users

        var a = MakeTest(1, 12);
        a.cartridgeID = "PAT\u0000\u0000Müller"; // NULs in the cartridge id, as devices deliver them
        a.sample.Barcode = a.cartridgeID;
        a.sample.User = nurse.username;         // same string object as the user's name
        a.sample.DateTimeStart = new DateTime(2024, 2, 29, 23, 59, 59, DateTimeKind.Utc).AddTicks(1234567);
        a.sample.Time = new DateTimeOffset(2024, 2, 29, 23, 59, 59, TimeSpan.FromMinutes(330)).AddTicks(5);
        a.sample.ThresholdTimes = new DateTimeOffset?[] { new DateTimeOffset(1, 1, 1, 0, 11, 30, TimeSpan.Zero), null,
            new DateTimeOffset(2023, 10, 29, 2, 30, 0, TimeSpan.FromMinutes(-570)), new DateTimeOffset(1, 1, 1, 0, 0, 0, TimeSpan.Zero) };
        a.sample.Points[0, 0] = new Quenrix.Point { X = 0, Y = 0.1, RawY = 65535 };
        a.sample.Points[1, 1] = new Quenrix.Point { X = 1, Y = -1.5e-300, RawY = 1e21 };
        a.sample.Points[2, 2] = new Quenrix.Point { X = 2, Y = 0.30000000000000004, RawY = double.Epsilon };
        a.sample.Points[3, 3] = a.sample.Points[2, 2]; // shared point object in the grid
        a.sample.Points[4, 0] = new Quenrix.Point { X = 4, Y = 100000, RawY = double.MaxValue };
        a.deviceStatus = new Quenrix.SDeviceStatus { status = Quenrix.DeviceStatus.Warning, assayStatus = Quenrix.AssayStatus.UnsupportedSoftware,
            uSecFromStart = 65535, uPercentComplete = 100, uTemp = 950, uCntPoints = 80,
            Flags = Quenrix.Flag.UserInterrupted | Quenrix.Flag.ClusterChanged | Quenrix.Flag.WarningTripped,
            uPercentBatteryCharge = 255, uLastError = 0x8001, uCntErrors = 3, uPretreatmentStep = 2, uNpressPoint = 12345 };
        a.res1 = 1; a.res2 = -1; a.res3 = 2; a.res4 = int.MinValue; a.errorCode = 513;
        a.profileName = "профиль"; a.myEmail = null; a.points1 = ""; a.points2 = "1;2;3";
        a.hasPoints = true; a.isErrorSaved = true; a.showMarker = true; a.isLisSaved = true; a.pointsStamp = 42;
        a.preset.isDirect = true; a.preset.isProkol = true; a.preset.zabType = 3;

        var b = MakeTest(2, 0);                 // no preset, a sample without rows, a date-time without kind
        b.preset = null;
        b.status = CompletedTests.TestStatus.user_aborted;
        b.sample.DateTimeStart = new DateTime(2024, 7, 1, 12, 0, 0); // kind bits 0
        b.sample.Threshold = null; b.sample.Status = null; b.sample.User = null;
        b.sample.States = new Quenrix.SampleState[4]; b.sample.Channels = new Quenrix.ChannelType[4];
        b.sample.ThresholdTimes = new DateTimeOffset?[4];

        var c = MakeTest(3, 5);                 // local kind with a fraction, grid without points object
        c.sample.DateTimeStart = new DateTime(2024, 12, 31, 8, 0, 0, DateTimeKind.Local).AddTicks(10);
        c.sample.Points = null;
        c.sample.Status = Quenrix.SampleStatus.Cancelled;

        var d = new CompletedTests { id = "ABC", status = CompletedTests.TestStatus.progress_disconnected }; // all defaults, sample null

        var e = MakeTest(4, 3);                 // sample with nulls inside its arrays
        e.sample.States = null; e.sample.Channels = null; e.sample.ThresholdTimes = null;
        e.sample.Points[1, 2] = null;

        gp.completedTests.AddRange(new[] { a, b, c, d, e });
        gp.currentTest = c;
        gp.gadgetDict[a.id] = a;                // same object as in completedTests
        gp.gadgetDict["FFFFFFFFFFFFFFFF"] = new CompletedTests { id = new string("FFFFFFFFFFFFFFFF".ToCharArray()) }; // equal text, other object
        gp.gadgetDict["EMPTY"] = null;
        gp.assignedGadgets.Add(new GadgetData { uid = a.id, master_uid = "0001A2B3", nAddress = 255, positionInCluster = 11, clusterPosition = -1 });
        gp.assignedGadgets.Add(new GadgetData { uid = null, master_uid = "", nAddress = 0 });
        gp.uidToManufact[a.id] = "M0012345\u0000";
        gp.uidToManufact["B"] = null;
        gp.uidToManufact["ключ"] = "значение";

        cf = new JsonWizardCoder { version = "17", delivery = null, shortCodes = new List<string> { "0011", "9999" },
            longCodes = new List<string> { "1200010304020407", "0300020201020404" }, temperatures = new List<string>() };
    }

    static void Write(string dir, string variant, int n)
    {
        BasicParamsData dv = new BasicParamsData();
        GameProgressData gp = DefaultProgress();
        JsonWizardCoder cf = BuiltInCodes();
        if (variant == "rich") Rich(out dv, out gp, out cf);
        else if (variant == "large")
            for (int i = 0; i < n; i++) gp.completedTests.Add(MakeTest(i, 80));
        else if (variant != "default") throw new ArgumentException("unknown variant " + variant);
        Directory.CreateDirectory(dir);
        Save(Path.Combine(dir, "dv.dat"), dv);
        Save(Path.Combine(dir, "gp.dat"), gp);
        Save(Path.Combine(dir, "cf.dat"), cf);
    }

    static void Save(string path, object root)
    {
        using (var f = new FileStream(path, FileMode.Create, FileAccess.Write))
            new BinaryFormatter().Serialize(f, root);
    }

    static object Load(string path)
    {
        using (var f = new FileStream(path, FileMode.Open, FileAccess.Read))
            return new BinaryFormatter { Binder = new AnyLibraryBinder() }.Deserialize(f);
    }

    // ---------------------------------------------------------------- timing

    static long PeakRssBytes()
    {
        try
        {
            foreach (var line in File.ReadAllLines("/proc/self/status"))
                if (line.StartsWith("VmHWM:"))
                    return long.Parse(line.Substring(6).Trim().Split(' ')[0], CultureInfo.InvariantCulture) * 1024;
        }
        catch (IOException) { }
        return -1;
    }

    static void Time(string dir, int n)
    {
        var gp = DefaultProgress();
        for (int i = 0; i < n; i++) gp.completedTests.Add(MakeTest(i, 80));
        Directory.CreateDirectory(dir);
        string path = Path.Combine(dir, "gp.dat");
        GC.Collect();
        var sw = Stopwatch.StartNew();
        Save(path, gp);
        double saveMs = sw.Elapsed.TotalMilliseconds;
        gp = null;
        GC.Collect();
        sw.Restart();
        var back = (GameProgressData)Load(path);
        double loadMs = sw.Elapsed.TotalMilliseconds;
        if (back.completedTests.Count != n) throw new InvalidDataException("read back a different test count");
        Console.WriteLine("{\"tests\": " + n + ", \"rows\": 80, \"bytes\": " + new FileInfo(path).Length
            + ", \"saveMs\": " + Num(saveMs) + ", \"loadMs\": " + Num(loadMs)
            + ", \"peakMemoryBytes\": " + PeakRssBytes() + "}");
    }

    // ---------------------------------------------------------------- JSON

    static void Dump(string dir, bool asLoaded)
    {
        string dvPath = Path.Combine(dir, "dv.dat"), gpPath = Path.Combine(dir, "gp.dat"), cfPath = Path.Combine(dir, "cf.dat");
        BasicParamsData dv; GameProgressData gp; JsonWizardCoder cf;
        if (!asLoaded)
        {
            dv = (BasicParamsData)Load(dvPath);
            gp = (GameProgressData)Load(gpPath);
            cf = (JsonWizardCoder)Load(cfPath);
        }
        else
        {
            // Mirrors the start-up load without writing anything.
            cf = BuiltInCodes();
            if (File.Exists(cfPath))
            {
                var f = (JsonWizardCoder)Load(cfPath);
                if (int.Parse(f.version, CultureInfo.InvariantCulture) >= int.Parse(cf.version, CultureInfo.InvariantCulture)) cf = f;
            }
            dv = new BasicParamsData();
            bool erase = false;
            if (File.Exists(dvPath))
            {
                var f = (BasicParamsData)Load(dvPath);
                if (f.version == dv.version) dv = f;
                else { erase = true; dv.param_selectedLang = f.param_selectedLang; }
            }
            gp = (!erase && File.Exists(gpPath)) ? (GameProgressData)Load(gpPath) : DefaultProgress();
            dv.ng_multiplier = 1;
            if (dv.numClusters == 0) dv.numClusters = 2;
        }
        var w = new Json();
        w.Begin('{');
        w.Key("basicParamsData"); Write(w, dv);
        w.Key("progress"); Write(w, gp);
        w.Key("basicCodes"); Write(w, cf);
        w.End('}');
        var stdout = Console.OpenStandardOutput();
        var bytes = new UTF8Encoding(false).GetBytes(w.ToString() + "\n");
        stdout.Write(bytes, 0, bytes.Length);
        stdout.Flush();
    }

    // Shortest digits that read back as the same double, laid out fixed or scientific,
    // whichever is shorter (fixed on a tie): the form std::to_chars gives.
    static string Num(double d)
    {
        if (double.IsNaN(d) || double.IsInfinity(d)) throw new InvalidDataException("non-finite number");
        if (d == 0) return "0"; // also -0, which JSON readers treat as 0
        string sign = d < 0 ? "-" : "";
        double a = Math.Abs(d);
        string e = null;
        for (int p = 1; p <= 17; p++)
        {
            e = a.ToString("E" + (p - 1), CultureInfo.InvariantCulture);
            double back;
            // Too few digits can round past the largest double; that is just "not yet".
            if (double.TryParse(e, NumberStyles.Float, CultureInfo.InvariantCulture, out back) && back == a) break;
        }
        int ePos = e.IndexOf('E');
        string digits = e.Substring(0, ePos).Replace(".", "").TrimEnd('0');
        if (digits.Length == 0) digits = "0";
        int exp = int.Parse(e.Substring(ePos + 1), NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture);
        string fixedForm;
        if (exp >= 0)
            fixedForm = digits.Length <= exp + 1 ? digits + new string('0', exp + 1 - digits.Length)
                                                 : digits.Substring(0, exp + 1) + "." + digits.Substring(exp + 1);
        else
            fixedForm = "0." + new string('0', -exp - 1) + digits;
        string sci = digits.Substring(0, 1) + (digits.Length > 1 ? "." + digits.Substring(1) : "")
            + "e" + (exp < 0 ? "-" : "+") + Math.Abs(exp).ToString("D2", CultureInfo.InvariantCulture);
        return sign + (sci.Length < fixedForm.Length ? sci : fixedForm);
    }

    static string Fraction(long ticks)
    {
        long frac = ticks % TimeSpan.TicksPerSecond;
        return frac == 0 ? "" : "." + frac.ToString("D7", CultureInfo.InvariantCulture).TrimEnd('0');
    }

    static string Iso(DateTime t)
    {
        return t.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss", CultureInfo.InvariantCulture) + Fraction(t.Ticks)
            + (t.Kind == DateTimeKind.Utc ? "Z" : "");
    }

    static string Iso(DateTimeOffset t)
    {
        TimeSpan o = t.Offset;
        return t.DateTime.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss", CultureInfo.InvariantCulture) + Fraction(t.Ticks)
            + (o < TimeSpan.Zero ? "-" : "+") + Math.Abs(o.Hours).ToString("D2") + ":" + Math.Abs(o.Minutes).ToString("D2");
    }

    sealed class Json
    {
        readonly StringBuilder sb = new StringBuilder();
        readonly Stack<bool> first = new Stack<bool>();
        bool afterKey;

        int inlineFrom = int.MaxValue;  // nesting depth from which values stay on one line

        void Sep()
        {
            if (afterKey) { afterKey = false; return; }
            if (first.Count == 0) return;
            bool isFirst = first.Peek();
            if (!isFirst) sb.Append(',');
            first.Pop(); first.Push(false);
            if (first.Count >= inlineFrom) { if (!isFirst) sb.Append(' '); }
            else sb.Append('\n').Append(' ', first.Count * 2);
        }
        public void Begin(char c) { Sep(); sb.Append(c); first.Push(true); }
        // One point row per line keeps the dumps small and diffable.
        public void BeginInline(char c) { Begin(c); inlineFrom = Math.Min(inlineFrom, first.Count); }
        public void End(char c)
        {
            bool empty = first.Pop();
            if (first.Count + 1 == inlineFrom) inlineFrom = int.MaxValue;
            else if (!empty && first.Count + 1 < inlineFrom) sb.Append('\n').Append(' ', first.Count * 2);
            sb.Append(c);
        }
        public void Key(string k) { Sep(); Str(k); sb.Append(": "); afterKey = true; }
        public void Raw(string v) { Sep(); sb.Append(v); }
        public void Null() { Raw("null"); }
        public void Bool(bool b) { Raw(b ? "true" : "false"); }
        public void Int(long v) { Raw(v.ToString(CultureInfo.InvariantCulture)); }
        public void Dbl(double v) { Raw(Num(v)); }
        public void String(string s) { Sep(); if (s == null) sb.Append("null"); else Str(s); }
        public void Member(string k, string v) { Key(k); String(v); }
        public void Member(string k, long v) { Key(k); Int(v); }
        public void Member(string k, bool v) { Key(k); Bool(v); }

        void Str(string s)
        {
            sb.Append('"');
            foreach (char ch in s)
            {
                switch (ch)
                {
                    case '"': sb.Append("\\\""); break;
                    case '\\': sb.Append("\\\\"); break;
                    case '\n': sb.Append("\\n"); break;
                    case '\r': sb.Append("\\r"); break;
                    case '\t': sb.Append("\\t"); break;
                    case '\b': sb.Append("\\b"); break;
                    case '\f': sb.Append("\\f"); break;
                    default:
                        if (ch < 0x20 || ch == 0x7f) sb.Append("\\u").Append(((int)ch).ToString("x4"));
                        else sb.Append(ch);
                        break;
                }
            }
            sb.Append('"');
        }
        public override string ToString() { return sb.ToString(); }
    }

    static void Write(Json w, BasicParamsData d)
    {
        w.Begin('{');
        w.Member("version", d.version); w.Member("param_selectedLang", d.param_selectedLang);
        w.Member("type1", (long)d.type1); w.Member("type2", (long)d.type2); w.Member("type3", (long)d.type3); w.Member("type4", (long)d.type4);
        w.Member("treshhold", d.treshhold); w.Member("ampTime", d.ampTime); w.Member("autoPosition", d.autoPosition);
        w.Member("savePath", d.savePath); w.Member("isBluetooth", d.isBluetooth); w.Member("curSmoothAlg", d.curSmoothAlg);
        w.Member("showIntro", d.showIntro); w.Member("antiAliasing", d.antiAliasing); w.Member("doctors_email", d.doctors_email);
        w.Member("isTutorialEnabled", d.isTutorialEnabled); w.Member("isNonDirect", d.isNonDirect);
        w.Member("saveAllTests", d.saveAllTests); w.Member("exportToLis", d.exportToLis); w.Member("isThreeCovid", d.isThreeCovid);
        w.Member("isDefaultKey", d.isDefaultKey); w.Member("default_code", d.default_code); w.Member("isCorporate", d.isCorporate);
        w.Member("isManual", d.isManual); w.Member("isDirectNew", d.isDirectNew); w.Member("isPuncture", d.isPuncture);
        w.Member("isSaliva", d.isSaliva); w.Member("isAutoloadSuspended", d.isAutoloadSuspended);
        w.Member("isThreeCovidNew", d.isThreeCovidNew); w.Member("ng_multiplier", d.ng_multiplier); w.Member("numClusters", d.numClusters);
        w.End('}');
    }

    static void Write(Json w, UserData u)
    {
        if (u == null) { w.Null(); return; }
        w.Begin('{');
        w.Member("username", u.username); w.Member("userpassword", u.userpassword); w.Member("isAdmin", u.isAdmin);
        w.Member("fullName", u.fullName); w.Member("passport", u.passport); w.Member("date_of_birth", u.date_of_birth);
        w.Member("email", u.email); w.Member("phone", u.phone); w.Member("doctors_name", u.doctors_name);
        w.Member("doctors_email", u.doctors_email); w.Member("clinic_address", u.clinic_address);
        w.Member("gender", u.gender); w.Member("clinic_name", u.clinic_name);
        w.End('}');
    }

    static void Write(Json w, GadgetData g)
    {
        if (g == null) { w.Null(); return; }
        w.Begin('{');
        w.Member("uid", g.uid); w.Member("master_uid", g.master_uid); w.Member("nAddress", g.nAddress);
        w.Member("positionInCluster", g.positionInCluster); w.Member("clusterPosition", g.clusterPosition);
        w.End('}');
    }

    static void Write(Json w, WizardSelectedPreset p)
    {
        if (p == null) { w.Null(); return; }
        w.Begin('{');
        w.Member("code", p.code);
        w.Member("channel1", (long)p.channel1); w.Member("channel2", (long)p.channel2);
        w.Member("channel3", (long)p.channel3); w.Member("channel4", (long)p.channel4);
        w.Member("threshold", p.threshold); w.Member("ampTime", p.ampTime); w.Member("zabType", p.zabType);
        w.Member("isDirect", p.isDirect); w.Member("isProkol", p.isProkol);
        w.End('}');
    }

    static void Write(Json w, Quenrix.SDeviceStatus s)
    {
        w.Begin('{');
        w.Member("status", (long)s.status); w.Member("assayStatus", (long)s.assayStatus);
        w.Member("uSecFromStart", s.uSecFromStart); w.Member("uPercentComplete", s.uPercentComplete);
        w.Member("uTemp", s.uTemp); w.Member("uCntPoints", s.uCntPoints); w.Member("Flags", (long)s.Flags);
        w.Member("uPercentBatteryCharge", s.uPercentBatteryCharge); w.Member("uLastError", s.uLastError);
        w.Member("uCntErrors", s.uCntErrors); w.Member("uPretreatmentStep", s.uPretreatmentStep);
        w.Member("uNpressPoint", s.uNpressPoint);
        w.End('}');
    }

    static void Write(Json w, Quenrix.Sample s)
    {
        if (s == null) { w.Null(); return; }
        w.Begin('{');
        w.Member("User", s.User);
        w.Key("DateTimeStart"); if (s.DateTimeStart.HasValue) w.String(Iso(s.DateTimeStart.Value)); else w.Null();
        w.Key("Time"); if (s.Time.HasValue) w.String(Iso(s.Time.Value)); else w.Null();
        w.Member("Id", s.Id); w.Member("Barcode", s.Barcode);
        w.Key("Threshold"); if (s.Threshold.HasValue) w.Int(s.Threshold.Value); else w.Null();
        w.Key("States");
        if (s.States == null) w.Null(); else { w.Begin('['); foreach (var v in s.States) w.Int((long)v); w.End(']'); }
        w.Key("Channels");
        if (s.Channels == null) w.Null(); else { w.Begin('['); foreach (var v in s.Channels) w.Int((long)v); w.End(']'); }
        w.Key("ThresholdTimes");
        if (s.ThresholdTimes == null) w.Null();
        else { w.Begin('['); foreach (var v in s.ThresholdTimes) { if (v.HasValue) w.String(Iso(v.Value)); else w.Null(); } w.End(']'); }
        w.Key("Status"); if (s.Status.HasValue) w.Int((long)s.Status.Value); else w.Null();
        w.Key("Points");
        if (s.Points == null) w.Null();
        else
        {
            w.Begin('[');
            for (int r = 0; r < s.Points.GetLength(0); r++)
            {
                w.BeginInline('[');
                for (int c = 0; c < s.Points.GetLength(1); c++)
                {
                    var p = s.Points[r, c];
                    if (p == null) { w.Null(); continue; }
                    w.Begin('{'); w.Key("X"); w.Dbl(p.X); w.Key("Y"); w.Dbl(p.Y); w.Key("RawY"); w.Dbl(p.RawY); w.End('}');
                }
                w.End(']');
            }
            w.End(']');
        }
        w.End('}');
    }

    static void Write(Json w, CompletedTests t)
    {
        if (t == null) { w.Null(); return; }
        w.Begin('{');
        w.Member("id", t.id);
        w.Key("preset"); Write(w, t.preset);
        w.Member("startDate", t.startDate); w.Member("startTime", t.startTime); w.Member("deviceID", t.deviceID);
        w.Member("cartridgeID", t.cartridgeID); w.Member("status", (long)t.status);
        w.Key("deviceStatus"); Write(w, t.deviceStatus);
        w.Member("profileName", t.profileName); w.Member("timeDateUnix", t.timeDateUnix);
        w.Member("timeDateUnixAmplificationStarted", t.timeDateUnixAmplificationStarted); w.Member("errorCode", t.errorCode);
        w.Member("myEmail", t.myEmail); w.Member("doctorsEmail", t.doctorsEmail);
        w.Member("res1", t.res1); w.Member("res2", t.res2); w.Member("res3", t.res3); w.Member("res4", t.res4);
        w.Member("treshhold", t.treshhold); w.Member("timeToTest", t.timeToTest); w.Member("ampTime", t.ampTime);
        w.Member("percent", t.percent);
        w.Member("type1", (long)t.type1); w.Member("type2", (long)t.type2); w.Member("type3", (long)t.type3); w.Member("type4", (long)t.type4);
        w.Member("points1", t.points1); w.Member("points2", t.points2); w.Member("points3", t.points3); w.Member("points4", t.points4);
        w.Key("sample"); Write(w, t.sample);
        w.Member("hasPoints", t.hasPoints); w.Member("cntPoints", t.cntPoints); w.Member("knownTest", t.knownTest);
        w.Member("pointsStamp", t.pointsStamp); w.Member("isErrorSaved", t.isErrorSaved);
        w.Member("showMarker", t.showMarker); w.Member("isLisSaved", t.isLisSaved);
        w.End('}');
    }

    static void Write(Json w, GameProgressData g)
    {
        w.Begin('{');
        w.Key("currentUser"); Write(w, g.currentUser);
        w.Key("users"); if (g.users == null) w.Null(); else { w.Begin('['); foreach (var u in g.users) Write(w, u); w.End(']'); }
        w.Key("completedTests"); if (g.completedTests == null) w.Null(); else { w.Begin('['); foreach (var t in g.completedTests) Write(w, t); w.End(']'); }
        w.Key("assignedGadgets"); if (g.assignedGadgets == null) w.Null(); else { w.Begin('['); foreach (var a in g.assignedGadgets) Write(w, a); w.End(']'); }
        w.Key("currentTest"); Write(w, g.currentTest);
        // Dictionary enumeration order is insertion order while nothing was removed, which holds for these stores.
        w.Key("gadgetDict"); if (g.gadgetDict == null) w.Null(); else { w.Begin('{'); foreach (var kv in g.gadgetDict) { w.Key(kv.Key); Write(w, kv.Value); } w.End('}'); }
        w.Key("uidToManufact"); if (g.uidToManufact == null) w.Null(); else { w.Begin('{'); foreach (var kv in g.uidToManufact) w.Member(kv.Key, kv.Value); w.End('}'); }
        w.End('}');
    }

    static void Write(Json w, JsonWizardCoder c)
    {
        w.Begin('{');
        w.Member("version", c.version); w.Member("delivery", c.delivery);
        foreach (var kv in new[] { new KeyValuePair<string, List<string>>("shortCodes", c.shortCodes),
                                   new KeyValuePair<string, List<string>>("longCodes", c.longCodes),
                                   new KeyValuePair<string, List<string>>("temperatures", c.temperatures) })
        {
            w.Key(kv.Key);
            if (kv.Value == null) w.Null(); else { w.Begin('['); foreach (var s in kv.Value) w.String(s); w.End(']'); }
        }
        w.End('}');
    }
}
