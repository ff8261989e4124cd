/*
 * Builds the starting records of the store and copies and compares records in memory. Default and
 * BuiltIn return complete values for a fresh progress record and the code table. TakePreset
 * spreads a decoded preset over a test. SameContent walks two progress records and uses the
 * pointer helpers for users and tests, so separately built objects count as equal when their
 * values match.
 */
#include "records/store/StoreRecords.h"

namespace Quenrix {

namespace {

// Each pointer must be non-null and its text must end in a zero unit, because fromUtf16 gets no
// length and reads up to the terminator.
std::vector<QString> Texts(std::initializer_list<const char16_t*> texts)
{
    std::vector<QString> result;
    result.reserve(texts.size());
    for (const char16_t* text : texts)
        result.push_back(QString::fromUtf16(text));
    return result;
}

// The first test covers one shared object and two nulls. A single null then fails at a && b,
// before either pointer is dereferenced.
template <typename T>
bool SamePointee(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b)
{
    return a == b || (a && b && *a == *b);
}

// Order counts: the same elements in another order compare as different. The size check also keeps
// b[i] in range.
template <typename T>
bool SameList(const std::vector<std::shared_ptr<T>>& a, const std::vector<std::shared_ptr<T>>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!SamePointee(a[i], b[i]))
            return false;
    return true;
}

} // namespace

void TakePreset(CompletedTests& test, const WizardSelectedPreset& preset)
{
    // The preset is kept whole and seven of its values are also copied to the test's own fields,
    // so later changes to one side do not reach the other. Its code, zabType, isDirect and
    // isProkol are held only in test.preset.
    test.preset = preset;
    test.treshhold = preset.threshold;
    test.ampTime = preset.ampTime;
    test.type1 = preset.channel1;
    test.type2 = preset.channel2;
    test.type3 = preset.channel3;
    test.type4 = preset.channel4;
}

GameProgressData GameProgressData::Default(const QString& adminPasswordMd5)
{
    auto admin = std::make_shared<UserData>();
    admin->username = QStringLiteral("Admin");
    // A null digest becomes an empty string, because null and empty are distinct in the stored
    // data. currentUser and currentTest stay null in the result.
    admin->userpassword = adminPasswordMd5.isNull() ? QStringLiteral("") : adminPasswordMd5;
    admin->isAdmin = true;
    GameProgressData progress;
    progress.users.push_back(std::move(admin));
    return progress;
}

JsonWizardCoder JsonWizardCoder::BuiltIn()
{
    JsonWizardCoder table;
    table.version = QStringLiteral("16");
    table.delivery = QStringLiteral("505");
    table.shortCodes = Texts({
        u"0011", u"0213", u"0314", u"0516", u"0415", u"0617", u"0718", u"0819", u"0910", u"0123",
        u"0224", u"0325", u"0426", u"0527", u"0628", u"0729", u"0820", u"0921", u"0134", u"0235",
        u"0336", u"0437", u"0538", u"0639", u"0033", u"0730", u"0831", u"0932", u"0145", u"0156",
        u"0167", u"0257", u"0279", u"0280", u"0291", u"0358", u"0370", u"0381", u"0392", u"0471",
        u"0493", u"0550", u"0572", u"0594", u"0651", u"0673", u"0695", u"0752", u"0774", u"0796",
    });
    table.longCodes = Texts({
        u"1200010304020407", u"1201010304020408", u"0600010304020400", u"0601010304020401",
        u"1201000201000401", u"1201000201001402", u"1200000201000400", u"1200000201001401",
        u"1200010304021408", u"0601000201001405", u"0601000201000404", u"0600000201001404",
        u"0600000201000403", u"0601010304021402", u"0600010304021401", u"1201010304021409",
        u"0601010000020404", u"0600010000020403", u"0601010000021405", u"0600010000021404",
        u"1201010000020401", u"1200010000020400", u"1201010000021402", u"1200010000021401",
        u"1202020202010406", u"1001010304020406", u"1000010304020405", u"1001010304021407",
        u"1000010304021406", u"1202000201000402", u"1201020000010401", u"1801000102000384",
        u"1201010304020374", u"0601010105050403", u"1201010105050400", u"0300010304020407",
        u"0300020202010404", u"0300020000010400", u"0303000501002408", u"0303000501002509",
        u"0303000501002600", u"0303000601002601", u"0301040301022400", u"0303080701062404",
        u"0303010608070402", u"0303010600000407", u"0303010000070408", u"0303010000080409",
        u"0303010000050451", u"0300020201020404",
    });
    table.temperatures.assign(44, QStringLiteral("6700"));
    return table;
}

bool SameContent(const GameProgressData& a, const GameProgressData& b)
{
    // Whether objects are shared is not compared: a currentTest that is also in completedTests
    // equals a separate copy with the same values. The dictionary sizes must match here, because
    // the loop below advances other without an end check.
    if (!SamePointee(a.currentUser, b.currentUser) || !SameList(a.users, b.users)
        || !SameList(a.completedTests, b.completedTests) || a.assignedGadgets != b.assignedGadgets
        || !SamePointee(a.currentTest, b.currentTest) || a.uidToManufact != b.uidToManufact
        || a.gadgetDict.Size() != b.gadgetDict.Size())
        return false;
    auto other = b.gadgetDict.begin();
    for (const auto& [key, test] : a.gadgetDict) {
        // Pairs are compared by position, so keys A, B against B, A differ at the first step.
        if (key != other->first || !SamePointee(test, other->second))
            return false;
        ++other;
    }
    return true;
}

} // namespace Quenrix
