// The native library's C entry points on whatever a caller passes: cluster ids of any bytes,
// addresses, counts beyond the buffers' sizes, assay fields that do not fit, null buffers.
// Every call must answer a result code and write only within the capacity it was given.

#include "native/quenrix.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Traps in every build, unlike assert, which NDEBUG removes.
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Reads the fuzz input as a stream of small choices. Past the end Byte gives 0, so an operation
// begun on the last byte still gets all its arguments. It borrows the data and must not outlive
// it.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    bool More() const { return _at < _size; }
    std::uint8_t Byte() { return _at < _size ? _data[_at++] : 0; }
    std::uint16_t Word() { return static_cast<std::uint16_t>(Byte() | (Byte() << 8)); }
    // The length is 0 to 23: a length byte of 30 gives 6 characters. Zero bytes may occur inside,
    // and a callee taking c_str() then sees a shorter string.
    std::string Text()
    {
        const std::size_t n = Byte() % 24;
        std::string text;
        for (std::size_t i = 0; i < n; ++i)
            text.push_back(static_cast<char>(Byte()));
        return text;
    }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

// Guard bytes are compared with this value, so a stray write of the same value goes unnoticed.
constexpr std::uint8_t kGuard = 0xA5;

// A buffer of `n` items followed by guard bytes that no call may touch.
template <typename T>
struct Guarded {
    // Four extra items form the guard, even when n is 0. With n = 3 and 4-byte items, 28 bytes are
    // allocated and bytes 12 to 27 are guard.
    explicit Guarded(std::size_t n) : count(n), bytes((n + 4) * sizeof(T), kGuard) {}
    T* Data() { return reinterpret_cast<T*>(bytes.data()); }
    bool Intact() const
    {
        for (std::size_t i = count * sizeof(T); i < bytes.size(); ++i)
            if (bytes[i] != kGuard)
                return false;
        return true;
    }
    std::size_t count;
    std::vector<std::uint8_t> bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Opened once per process and shared by all later inputs.
    static const bool opened = QX_Open("sim:2?devices=3", nullptr) == 0;
    Check(opened);
    Input in(data, size);
    // Each pass consumes at least the operation byte, so the loop ends.
    while (in.More()) {
        const std::uint8_t op = in.Byte() % 8;
        const std::string serial =
            in.Byte() % 2 ? std::string(in.Byte() % 2 ? "QXM0001" : "QXM0002") : in.Text();
        // One byte value in four gives a null serial. Otherwise the pointer borrows from serial,
        // which lives until the end of this pass.
        const QX_SAddress adr{in.Byte() % 4 ? serial.c_str() : nullptr, in.Byte()};
        switch (op) {
        case 0: {
            const std::uint32_t capacity = in.Byte() % 4;
            Guarded<QX_Text> ids(capacity);
            QX_GetClusters(capacity ? ids.Data() : nullptr, capacity);
            Check(ids.Intact());
            break;
        }
        case 1: {
            // The call gets cnt by pointer and may change it, so the guard check relies on the
            // count kept in records.
            std::uint8_t cnt = in.Byte() % 6;
            Guarded<QX_SDevice> records(cnt);
            QX_Enumerate(adr, cnt ? records.Data() : nullptr, &cnt);
            Check(records.Intact());
            break;
        }
        case 2: {
            QX_SDeviceStatus status;
            QX_SDeviceInfo info;
            QX_GetDeviceStatus(adr, &status);
            QX_GetDeviceInfo(adr, &info);
            // The result codes are ignored: the serial must hold a terminator whether or not the
            // call succeeded.
            Check(std::memchr(info.szMfgSerial, 0, sizeof info.szMfgSerial) != nullptr);
            break;
        }
        case 3: {
            const std::uint16_t cnt = in.Word() % 64;
            Guarded<QX_Point> points(cnt);
            // Starts at 0, so a call that leaves it untouched passes the check below.
            std::uint16_t got = 0;
            QX_GetPoints(adr, in.Byte(), in.Word(), cnt, cnt ? points.Data() : nullptr, &got);
            Check(got <= cnt && points.Intact());
            break;
        }
        case 4: {
            const std::uint16_t cnt = in.Word() % 80;
            std::vector<std::uint8_t> bytes(cnt, in.Byte());
            std::uint16_t written = 0;
            QX_WriteAssayRaw(adr, in.Word(), cnt, cnt ? bytes.data() : nullptr, &written);
            break;
        }
        case 5: {
            // Separate declarators are evaluated in order, so a, b and c take the input in that
            // order.
            const std::string a = in.Text(), b = in.Text(), c = in.Text();
            const QX_SAssayInfo ai{a.c_str(), nullptr, b.c_str(), nullptr,  nullptr,
                                   nullptr,   "1",     c.c_str(), a.c_str()};
            QX_WriteAssay(adr, &ai);
            break;
        }
        case 6: {
            QX_Text result, sampleId;
            QX_GetAssayInfo(adr, &result, &sampleId);
            Check(std::memchr(result.text, 0, sizeof result.text) != nullptr);
            QX_SetDisplayedData(adr, in.Byte(), in.Byte(), in.Word(), in.Byte(), in.Byte());
            break;
        }
        default:
            // The status is a raw byte, so values outside the known ones are passed too.
            QX_SetAssayStatus(adr, in.Byte());
            QX_ResetErrors(adr);
            QX_SetPointCounter(adr, in.Byte(), in.Word());
            break;
        }
    }
    return 0;
}
