#!/usr/bin/env python3
"""Lists the clusters and devices reached through libquenrix, with each device's status.

    python3 quenrix_devices.py [--library PATH] [TRANSPORT]

TRANSPORT is a transport address as quenrix-cli takes it ("hid", the default; "sim:2" for
two simulated clusters; "tcp://HOST:PORT" for a report bridge). Prints one line per device:
cluster, address, device key, state, cartridge state, battery and temperature.
"""
import argparse
import ctypes
import sys

TEXT_SIZE = 64
STATES = ["Initialization", "Available", "Ready", "InProgress", "Finished", "Error",
          "Maintenance", "FirmwareUpdate", "Warning"]
CARTRIDGE = ["Rejected", "Injected", "Ready", "Used", "Expired", "Error",
             "UnsupportedFirmware", "UnsupportedSoftware"]


class Text(ctypes.Structure):
    _fields_ = [("text", ctypes.c_char * TEXT_SIZE)]


class Address(ctypes.Structure):
    _fields_ = [("sSerial", ctypes.c_char_p), ("nAddress", ctypes.c_uint8)]


class Device(ctypes.Structure):
    _fields_ = [("nAddress", ctypes.c_uint8), ("reserved", ctypes.c_uint8 * 7),
                ("nSerial", ctypes.c_uint64)]


class DeviceStatus(ctypes.Structure):
    _fields_ = [("status", ctypes.c_uint8), ("assayStatus", ctypes.c_uint8),
                ("uSecFromStart", ctypes.c_uint16), ("uPercentComplete", ctypes.c_uint16),
                ("uTemp", ctypes.c_uint16), ("uCntPoints", ctypes.c_uint16),
                ("Flags", ctypes.c_uint8), ("uPercentBatteryCharge", ctypes.c_uint8),
                ("uLastError", ctypes.c_uint16), ("uCntErrors", ctypes.c_uint16),
                ("uPretreatmentStep", ctypes.c_uint16), ("uNpressPoint", ctypes.c_uint16)]


def load(path):
    lib = ctypes.CDLL(path)
    lib.QX_Open.argtypes = [ctypes.c_char_p, ctypes.POINTER(Text)]
    lib.QX_Open.restype = ctypes.c_int32
    lib.QX_Close.argtypes = []
    lib.QX_Close.restype = None
    lib.QX_GetClusters.argtypes = [ctypes.POINTER(Text), ctypes.c_uint32]
    lib.QX_GetClusters.restype = ctypes.c_uint32
    lib.QX_Enumerate.argtypes = [Address, ctypes.POINTER(Device), ctypes.POINTER(ctypes.c_uint8)]
    lib.QX_Enumerate.restype = ctypes.c_uint8
    lib.QX_GetDeviceStatus.argtypes = [Address, ctypes.POINTER(DeviceStatus)]
    lib.QX_GetDeviceStatus.restype = ctypes.c_uint8
    return lib


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--library", default="libquenrix.so.0")
    parser.add_argument("transport", nargs="?", default="hid")
    args = parser.parse_args()

    lib = load(args.library)
    error = Text()
    if lib.QX_Open(args.transport.encode(), ctypes.byref(error)) != 0:
        print("cannot open %s: %s" % (args.transport, error.text.decode()), file=sys.stderr)
        return 1
    try:
        count = lib.QX_GetClusters(None, 0)
        ids = (Text * count)()
        count = min(count, lib.QX_GetClusters(ids, count))
        for i in range(count):
            cluster = ids[i].text
            devices = (Device * 255)()
            cnt = ctypes.c_uint8(255)
            if lib.QX_Enumerate(Address(cluster, 0), devices, ctypes.byref(cnt)) != 0:
                continue
            for device in devices[:cnt.value]:
                status = DeviceStatus()
                result = lib.QX_GetDeviceStatus(Address(cluster, device.nAddress),
                                                ctypes.byref(status))
                if result != 0:
                    print("%s %3d %16X  status unreadable (%d)"
                          % (cluster.decode(), device.nAddress, device.nSerial, result))
                    continue
                print("%s %3d %16X  %-14s %-10s %3d%% %5.1f C"
                      % (cluster.decode(), device.nAddress, device.nSerial,
                         STATES[status.status] if status.status < len(STATES) else "?",
                         CARTRIDGE[status.assayStatus]
                         if status.assayStatus < len(CARTRIDGE) else "?",
                         status.uPercentBatteryCharge, status.uTemp / 10))
    finally:
        lib.QX_Close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
