/*
 * libquenrix: the Quenrix device library, a C interface to Quenrix test devices.
 *
 * Every device operation is answered by the library's multi-device access layer: a discovery
 * thread lists the attached masters (clusters) once a second, one worker thread per master
 * keeps a cache of each device's information, status and measured points and carries out
 * the commands queued for its cluster. Reads answer from that cache at once; commands are
 * queued and return at once (the device's own answer to a queued command is not reported).
 *
 * Context. The library holds one process-wide context: the access layer over one transport.
 * QX_Open opens it over a transport address; QX_Close closes it. A device entry point called
 * before the first QX_Open opens one over "hid"; after QX_Close (or a failed QX_Open) device
 * entry points answer QX_ERROR until the next QX_Open.
 *
 * Results. Device entry points return a one-byte result code (QX_Result): QX_SUCCESS (0),
 * QX_ERROR_IO (1: transport failure, or a null pointer where a buffer is needed), QX_ERROR
 * (2: no context is open, the cluster is not known to the context, or the address is at or
 * beyond its device count), QX_CLUSTER_CHANGED (11), or the device's command-specific code
 * (3 to 6, named per command below). On any failure every output is zero or empty. No entry
 * point throws, aborts or keeps a caller's pointer after it returns.
 *
 * Buffers. The caller owns every buffer it passes; the library only writes into them and
 * never beyond the capacity the call states. Text comes back in QX_Text buffers, always NUL
 * terminated and cut to QX_TEXT_SIZE - 1 bytes. Strings passed in (serials, transport
 * addresses, assay fields) are read during the call only.
 *
 * Threads. Every entry point may be called from any thread, also concurrently with the
 * others, including QX_Open and QX_Close: a call that is running when the context is closed
 * finishes on the old context. No entry point may be called from a signal handler.
 */
#ifndef QUENRIX_H
#define QUENRIX_H

#include <stdint.h>

#if defined(QX_BUILDING_LIBRARY)
#define QX_API __attribute__((visibility("default")))
#else
#define QX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Result codes ------------------------------------------------------------------------ */

typedef uint8_t QX_Result;

#define QX_SUCCESS 0
#define QX_ERROR_IO 1
#define QX_ERROR 2
#define QX_CLUSTER_CHANGED 11
#define QX_DEVICE_ERROR 253
#define QX_TRANSACT_ERROR 254
#define QX_DISCONNECT 255

/* ---- Records (fixed-width fields; the sizes are checked at the end of this header) ------- */

/* Bytes of one text buffer, terminating NUL included. */
#define QX_TEXT_SIZE 64

typedef struct QX_Text {
    char text[QX_TEXT_SIZE];
} QX_Text;

/* Where a device is reached, passed by value: the cluster's id as QX_GetClusters gives it
 * (NUL terminated; NULL reads as "") and the device's address within the cluster (0 is the
 * master). */
typedef struct QX_SAddress {
    const char* sSerial;
    uint8_t nAddress;
} QX_SAddress;

/* One device of an enumeration. */
typedef struct QX_SDevice {
    uint8_t nAddress;
    uint8_t reserved[7]; /* zero */
    uint64_t nSerial;    /* the device key is this number in upper-case hexadecimal */
} QX_SDevice;

typedef struct QX_SDeviceInfo {
    uint16_t nProtocolVersion;
    uint16_t nHardwareVersion;
    uint16_t nFirmwareVersion;
    uint8_t nProductionMonth;
    uint8_t nProductionYear;
    uint64_t nSerial;
    uint32_t nRevision;
    uint16_t nCommandMaxSize;
    uint8_t nCntDetChannels;
    uint8_t nCntHeatChannels;
    uint8_t nFirmwareRevisionFlag;
    char szMfgSerial[9]; /* the device's 8 characters, then NUL */
    uint8_t reserved[6]; /* zero */
} QX_SDeviceInfo;

/* Device states (status), cartridge states (assayStatus) and flag bits (Flags). */
#define QX_STATUS_INITIALIZATION 0
#define QX_STATUS_AVAILABLE 1
#define QX_STATUS_READY 2
#define QX_STATUS_IN_PROGRESS 3
#define QX_STATUS_FINISHED 4
#define QX_STATUS_ERROR 5
#define QX_STATUS_MAINTENANCE 6
#define QX_STATUS_FIRMWARE_UPDATE 7
#define QX_STATUS_WARNING 8

#define QX_ASSAY_REJECTED 0
#define QX_ASSAY_INJECTED 1
#define QX_ASSAY_READY 2
#define QX_ASSAY_USED 3
#define QX_ASSAY_EXPIRED 4
#define QX_ASSAY_ERROR 5
#define QX_ASSAY_UNSUPPORTED_FIRMWARE 6
#define QX_ASSAY_UNSUPPORTED_SOFTWARE 7

#define QX_FLAG_POWERED_UP_RECENTLY 0x01
#define QX_FLAG_USER_INTERRUPTED 0x02
#define QX_FLAG_ERROR_INTERRUPTED 0x04
#define QX_FLAG_PRETREATMENT 0x08
#define QX_FLAG_ERROR_RESET 0x10
#define QX_FLAG_CLUSTER_CHANGED 0x20
#define QX_FLAG_WARNING_TRIPPED 0x40

typedef struct QX_SDeviceStatus {
    uint8_t status;
    uint8_t assayStatus;
    uint16_t uSecFromStart;
    uint16_t uPercentComplete;
    uint16_t uTemp; /* tenths of a degree */
    uint16_t uCntPoints;
    uint8_t Flags;
    uint8_t uPercentBatteryCharge;
    uint16_t uLastError;
    uint16_t uCntErrors;
    uint16_t uPretreatmentStep;
    uint16_t uNpressPoint;
} QX_SDeviceStatus;

/* One measured point: the raw reading of each optical channel 0 to 3. */
typedef struct QX_Point {
    uint16_t channel[4];
} QX_Point;

/* The cartridge's assay block as text fields; NULL leaves a field's bytes zero. Each field
 * must fit its room of the 52-byte block (serial 9, expiry "dd.mm.yy", lot 7, cartridge
 * version 2, disease code 2, started 1, finished 1, result 4, sample id 20 characters). */
typedef struct QX_SAssayInfo {
    const char* szSerial;
    const char* szExpiryDate;
    const char* szLot;
    const char* szCartridgeVersion;
    const char* szDiseaseCode;
    const char* szStarted;
    const char* szFinished;
    const char* szResult;
    const char* szSampleId;
} QX_SAssayInfo;

/* What QX_SetDisplayedData sets (dt). */
#define QX_DISPLAY_PING_TIME_SEC 0
#define QX_DISPLAY_LINE_NUMBER 1
#define QX_DISPLAY_SOUND 2

/* ---- Context ----------------------------------------------------------------------------- */

/* Opens the context over `transport` ("hid", "libusb", "sim:N?devices=K&speed=F&seed=S...",
 * "tcp://HOST:PORT"), closing one that is open, and returns once every attached cluster has
 * been enumerated and read once (at most about 3 s). 0 on success; nonzero on failure, with
 * a one-line reason in `error` when it is not NULL (the earlier context is closed either way).
 */
QX_API int32_t QX_Open(const char* transport, QX_Text* error);

/* Closes the context: stops its threads and forgets every cluster. Harmless when none is
 * open. */
QX_API void QX_Close(void);

/* ---- Clusters and devices ---------------------------------------------------------------- */

/* Fills up to `capacity` buffers of `ids` with the ids of the attached clusters (the masters'
 * serials) and returns how many are attached, which may exceed `capacity`. `ids` may be NULL
 * when `capacity` is 0. */
QX_API uint32_t QX_GetClusters(QX_Text* ids, uint32_t capacity);

/* The id of cluster number `nCluster` of the list QX_GetClusters gives; "" when there is no
 * such cluster. */
QX_API void QX_GetCluster(uint8_t nCluster, QX_Text* sbId);

/* The devices of the cluster, sorted by address. `*cnt` is the capacity of `Records` on entry
 * and the number of devices of the cluster on return; min(capacity, devices) records are
 * written (255 holds every cluster). */
QX_API QX_Result QX_Enumerate(QX_SAddress adr, QX_SDevice* Records, uint8_t* cnt);

QX_API QX_Result QX_GetDeviceInfo(QX_SAddress adr, QX_SDeviceInfo* di);
QX_API QX_Result QX_GetDeviceStatus(QX_SAddress adr, QX_SDeviceStatus* ds);

/* ---- Points (command-specific codes: 3 invalid mask, 4 invalid row type, 5 out of bounds) - */

/* Queued: sets the device's point counter of row `uRow` (0). */
QX_API QX_Result QX_SetPointCounter(QX_SAddress adr, uint8_t uRow, uint16_t uCounter);

/* The cached points `from` .. `from` + `cnt` - 1 of the current test, as far as they are
 * cached; `points` holds `cnt` points. `*cntReaded` is the number written. */
QX_API QX_Result QX_GetPoints(QX_SAddress adr, uint8_t uRow, uint16_t from, uint16_t cnt,
                              QX_Point* points, uint16_t* cntReaded);

/* Queued: the device's points from its point counter. Through the access layer no points
 * come back (`*cntReaded` is 0); read them with QX_GetPoints. */
QX_API QX_Result QX_GetPointsRemains(QX_SAddress adr, uint8_t uRow, uint16_t cnt, QX_Point* points,
                                     uint16_t* cntReaded);

/* ---- Commands (queued unless stated) ----------------------------------------------------- */

/* Command-specific codes: 2 no errors. */
QX_API QX_Result QX_ResetErrors(QX_SAddress adr);

/* Command-specific codes: 2 insufficient data, 3 invalid row type, 4 invalid data. An
 * unknown cluster is ignored (QX_SUCCESS). */
QX_API QX_Result QX_SetDisplayedData(QX_SAddress adr, uint8_t dt, uint8_t nPingTime,
                                     uint16_t nLineNumber, uint8_t nVolume, uint8_t nDuration);

/* Queued: no bytes come back through the access layer (`*cntReaded` is 0). Command-specific
 * codes of the assay operations: 2 invalid offset, 3 invalid length, 4 answer too large,
 * 5 busy, 6 region not allowed. */
QX_API QX_Result QX_GetAssayInfoRaw(QX_SAddress adr, uint16_t from, uint16_t cnt, uint8_t* bytesOut,
                                    uint16_t* cntReaded);
/* Queued: both texts come back empty through the access layer. */
QX_API QX_Result QX_GetAssayInfo(QX_SAddress adr, QX_Text* sbResult, QX_Text* sbSampleId);

/* Writes `cnt` (at most 60) bytes of `bytes` at `from` of the assay block; a larger `cnt` is
 * refused at once with 3 (invalid length). `*cntWritted` is 0: the device's count is not
 * reported. */
QX_API QX_Result QX_WriteAssayRaw(QX_SAddress adr, uint16_t from, uint16_t cnt,
                                  const uint8_t* bytes, uint16_t* cntWritted);
/* Writes the finished mark, result and sample id of `ai`; a record whose fields do not fit
 * is refused at once with 3 (invalid length). */
QX_API QX_Result QX_WriteAssay(QX_SAddress adr, const QX_SAssayInfo* ai);

/* Command-specific codes: 2 wrong status, 3 no cartridge. */
QX_API QX_Result QX_SetAssayStatus(QX_SAddress adr, uint8_t stat);

/* Records a start of a test of `uSecTime` seconds, sent by the cluster's worker in its next
 * cycle; QX_SUCCESS at once, also when the device then refuses the start. An unknown cluster
 * or address gives 2. */
QX_API QX_Result QX_Start(QX_SAddress adr, uint16_t uSecTime);

/* Command-specific codes of the test state: 2 not ready, 3 already running, 4 not running,
 * 5 wrong time limit, 6 improper position. */
QX_API QX_Result QX_Stop(QX_SAddress adr);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* ---- Layout checks ----------------------------------------------------------------------- */

#ifdef __cplusplus
#define QX_STATIC_ASSERT static_assert
#else
#define QX_STATIC_ASSERT _Static_assert
#endif
QX_STATIC_ASSERT(sizeof(QX_Text) == QX_TEXT_SIZE, "QX_Text");
QX_STATIC_ASSERT(sizeof(QX_SAddress) == 2 * sizeof(const char*), "QX_SAddress");
QX_STATIC_ASSERT(sizeof(QX_SDevice) == 16, "QX_SDevice");
QX_STATIC_ASSERT(sizeof(QX_SDeviceInfo) == 40, "QX_SDeviceInfo");
QX_STATIC_ASSERT(sizeof(QX_SDeviceStatus) == 20, "QX_SDeviceStatus");
QX_STATIC_ASSERT(sizeof(QX_Point) == 8, "QX_Point");
QX_STATIC_ASSERT(sizeof(QX_SAssayInfo) == 9 * sizeof(const char*), "QX_SAssayInfo");
#undef QX_STATIC_ASSERT

#endif /* QUENRIX_H */
