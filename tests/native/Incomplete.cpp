// A native device library that lacks one entry point (QX_Stop): every other one answers
// as a library with one empty cluster would. The binding must name what is missing.
#include "native/quenrix.h"

#include <cstring>

extern "C" {

// Accepts whatever transport it is given; 0 means success. The whole text is cleared, so a caller
// reads an empty reason.
QX_API int32_t QX_Open(const char*, QX_Text* error)
{
    if (error)
        std::memset(error->text, 0, sizeof error->text);
    return 0;
}
QX_API void QX_Close(void)
{
}
// The count is returned even without a buffer, so a call with null and 0 can ask for the size
// first.
QX_API uint32_t QX_GetClusters(QX_Text* ids, uint32_t capacity)
{
    if (ids && capacity > 0)
        std::strcpy(ids[0].text, "STUB");
    return 1;
}
QX_API void QX_GetCluster(uint8_t, QX_Text* sbId)
{
    if (sbId)
        std::strcpy(sbId->text, "STUB");
}
// An empty cluster is a success with a count of zero, not an error.
QX_API QX_Result QX_Enumerate(QX_SAddress, QX_SDevice*, uint8_t* cnt)
{
    if (cnt)
        *cnt = 0;
    return QX_SUCCESS;
}
QX_API QX_Result QX_GetDeviceInfo(QX_SAddress, QX_SDeviceInfo*)
{
    return QX_ERROR;
}
QX_API QX_Result QX_GetDeviceStatus(QX_SAddress, QX_SDeviceStatus*)
{
    return QX_ERROR;
}
QX_API QX_Result QX_SetPointCounter(QX_SAddress, uint8_t, uint16_t)
{
    return QX_SUCCESS;
}
// The error leaves the caller's count as it was; nothing is written through the pointers.
QX_API QX_Result QX_GetPoints(QX_SAddress, uint8_t, uint16_t, uint16_t, QX_Point*, uint16_t*)
{
    return QX_ERROR;
}
QX_API QX_Result QX_GetPointsRemains(QX_SAddress, uint8_t, uint16_t, QX_Point*, uint16_t*)
{
    return QX_ERROR;
}
// The missing-entry test calls this through the binding and expects success, which shows that one
// absent entry does not disable the others.
QX_API QX_Result QX_ResetErrors(QX_SAddress)
{
    return QX_SUCCESS;
}
QX_API QX_Result QX_SetDisplayedData(QX_SAddress, uint8_t, uint8_t, uint16_t, uint8_t, uint8_t)
{
    return QX_SUCCESS;
}
QX_API QX_Result QX_GetAssayInfoRaw(QX_SAddress, uint16_t, uint16_t, uint8_t*, uint16_t*)
{
    return QX_ERROR;
}
QX_API QX_Result QX_GetAssayInfo(QX_SAddress, QX_Text*, QX_Text*)
{
    return QX_ERROR;
}
QX_API QX_Result QX_WriteAssayRaw(QX_SAddress, uint16_t, uint16_t, const uint8_t*, uint16_t*)
{
    return QX_ERROR;
}
QX_API QX_Result QX_WriteAssay(QX_SAddress, const QX_SAssayInfo*)
{
    return QX_ERROR;
}
QX_API QX_Result QX_SetAssayStatus(QX_SAddress, uint8_t)
{
    return QX_SUCCESS;
}
// Start has no matching Stop on purpose: the test expects Stop to be the one entry listed as
// missing, so adding it, or dropping another device entry, breaks that test.
QX_API QX_Result QX_Start(QX_SAddress, uint16_t)
{
    return QX_SUCCESS;
}

} // extern "C"
