// The simulated camera driver's kernel side, for Wine's kernel driver host: the entry point,
// device objects and their names, and the request packets of the I/O manager. The portable part
// (sim_driver.h) answers every request; this file only moves packets in and out, and is the one
// file of the driver that sees the driver kit's headers.

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "device/device_names.h"
#include "device/link_protocol.h"
#include "simdriver/control_protocol.h"
#include "simdriver/sim_driver.h"

// The kit's headers define these intrinsics again, differently, unless told they exist.
#define __INTRINSIC_DEFINED_InterlockedBitTestAndSet
#define __INTRINSIC_DEFINED_InterlockedBitTestAndReset
#include <ntddk.h>

extern "C" unsigned char __ImageBase;
// The C run time's start-up of a DLL, which constructs and destroys our static objects.
extern "C" int __stdcall DllMainCRTStartup(void* module, unsigned long reason, void* reserved);

namespace {

enum class DeviceKind : ULONG { kControl, kCamera };

struct DeviceExtension {
  DeviceKind kind;
  unsigned slot;
};

// Win32 errors of the simulator as the statuses Wine turns back into them.
NTSTATUS ToStatus(uint32_t error) {
  switch (error) {
    case 0:
      return STATUS_SUCCESS;
    case 1:
      return STATUS_INVALID_DEVICE_REQUEST;
    case 2:
      return STATUS_NO_SUCH_FILE;
    case 5:
      return STATUS_ACCESS_DENIED;
    case 31:
      return STATUS_UNSUCCESSFUL;
    case 32:
      return STATUS_SHARING_VIOLATION;
    case 87:
      return STATUS_INVALID_PARAMETER;
    case 995:
      return STATUS_CANCELLED;
    case 1117:
      return STATUS_IO_DEVICE_ERROR;
    case 1167:
      return STATUS_DEVICE_NOT_CONNECTED;
    case 1450:
      return STATUS_INSUFFICIENT_RESOURCES;
    default:
      // The status facility that carries a Win32 error as it stands.
      return static_cast<NTSTATUS>(0xC0070000u | (error & 0xFFFFu));
  }
}

std::wstring CameraDeviceName(unsigned slot) {
  return L"\\Device\\RQ5500Sim" + std::to_wstring(slot);
}

std::wstring DosName(const std::wstring& name) { return L"\\DosDevices\\" + name; }

std::wstring CameraLinkName(unsigned slot) {
  return DosName(device::DeviceName(slot, device::kProductId));
}

UNICODE_STRING Counted(const std::wstring& text) {
  UNICODE_STRING counted;
  RtlInitUnicodeString(&counted, text.c_str());
  return counted;
}

// A link left behind by a driver that crashed would make the creation fail.
NTSTATUS CreateLink(const std::wstring& link, const std::wstring& target) {
  UNICODE_STRING linkName = Counted(link);
  UNICODE_STRING targetName = Counted(target);
  IoDeleteSymbolicLink(&linkName);
  return IoCreateSymbolicLink(&linkName, &targetName);
}

void DeleteLink(const std::wstring& link) {
  UNICODE_STRING linkName = Counted(link);
  IoDeleteSymbolicLink(&linkName);
}

class WineKernel final : public simdriver::KernelSide {
 public:
  bool Publish(unsigned slot) override {
    return NT_SUCCESS(CreateLink(CameraLinkName(slot), CameraDeviceName(slot)));
  }
  void Withdraw(unsigned slot) override { DeleteLink(CameraLinkName(slot)); }
  void ReadEnded(void* request, simdriver::Answer answer) override {
    auto* irp = static_cast<PIRP>(request);
    irp->IoStatus.Status = ToStatus(answer.error);
    irp->IoStatus.Information = answer.bytes;
    // When the cancel routine has already been taken, it completes the packet itself.
    if (IoSetCancelRoutine(irp, nullptr) != nullptr) IoCompleteRequest(irp, IO_NO_INCREMENT);
  }
};

WineKernel g_kernel;
simdriver::SimDriver* g_driver = nullptr;
PDEVICE_OBJECT g_control = nullptr;
PDEVICE_OBJECT g_cameras[device::kInstanceCount] = {};

NTSTATUS Complete(PIRP irp, simdriver::Answer answer) {
  const NTSTATUS status = ToStatus(answer.error);
  irp->IoStatus.Status = status;
  irp->IoStatus.Information = answer.error == 0 ? answer.bytes : 0;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return status;
}

DeviceExtension& ExtensionOf(PDEVICE_OBJECT device) {
  return *static_cast<DeviceExtension*>(device->DeviceExtension);
}

simdriver::CameraHandle* HandleOf(PIO_STACK_LOCATION stack) {
  return static_cast<simdriver::CameraHandle*>(stack->FileObject->FsContext);
}

VOID NTAPI CancelRead(PDEVICE_OBJECT, PIRP irp) {
  IoReleaseCancelSpinLock(irp->CancelIrql);
  // Ends the read in the camera if it is still pending, which fills in the packet's status.
  g_driver->cameras.CancelRead(HandleOf(IoGetCurrentIrpStackLocation(irp)), irp);
  IoCompleteRequest(irp, IO_NO_INCREMENT);
}

NTSTATUS NTAPI DispatchCreate(PDEVICE_OBJECT device, PIRP irp) {
  const DeviceExtension& extension = ExtensionOf(device);
  if (extension.kind == DeviceKind::kCamera) {
    IoGetCurrentIrpStackLocation(irp)->FileObject->FsContext =
        g_driver->cameras.Open(extension.slot);
  }
  return Complete(irp, {0, 0});
}

// Wine sends no cleanup packet, and the close arrives while reads are still pending: each ends
// the handle's reads, as Windows does at cleanup.
NTSTATUS NTAPI DispatchCleanup(PDEVICE_OBJECT device, PIRP irp) {
  if (ExtensionOf(device).kind == DeviceKind::kCamera) {
    g_driver->cameras.CancelReads(HandleOf(IoGetCurrentIrpStackLocation(irp)));
  }
  return Complete(irp, {0, 0});
}

NTSTATUS NTAPI DispatchClose(PDEVICE_OBJECT device, PIRP irp) {
  if (ExtensionOf(device).kind == DeviceKind::kCamera) {
    g_driver->cameras.Close(HandleOf(IoGetCurrentIrpStackLocation(irp)));
  }
  return Complete(irp, {0, 0});
}

NTSTATUS NTAPI DispatchRead(PDEVICE_OBJECT device, PIRP irp) {
  if (ExtensionOf(device).kind != DeviceKind::kCamera) return Complete(irp, {1, 0});
  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
  irp->IoStatus.Status = STATUS_PENDING;
  irp->IoStatus.Information = 0;
  // The cancel routine is in place before the camera sees the read, which it may end at once.
  IoMarkIrpPending(irp);
  IoSetCancelRoutine(irp, CancelRead);
  uint32_t error = 0;
  if (g_driver->cameras.StartRead(HandleOf(stack), irp, irp->AssociatedIrp.SystemBuffer,
                                  stack->Parameters.Read.Length, error)) {
    return STATUS_PENDING;
  }
  if (IoSetCancelRoutine(irp, nullptr) != nullptr) Complete(irp, {error, 0});
  return STATUS_PENDING;
}

// The request's data buffer as the control code's transfer method places it.
void* DataBuffer(PIRP irp, PIO_STACK_LOCATION stack) {
  switch (stack->Parameters.DeviceIoControl.IoControlCode & 3) {
    case METHOD_BUFFERED:
      return irp->AssociatedIrp.SystemBuffer;
    case METHOD_IN_DIRECT:
    case METHOD_OUT_DIRECT:
      return irp->MdlAddress == nullptr
                 ? nullptr
                 : MmGetSystemAddressForMdlSafe(irp->MdlAddress, NormalPagePriority);
    default:
      return irp->UserBuffer;
  }
}

NTSTATUS NTAPI DispatchControl(PDEVICE_OBJECT device, PIRP irp) {
  PIO_STACK_LOCATION stack = IoGetCurrentIrpStackLocation(irp);
  const ULONG code = stack->Parameters.DeviceIoControl.IoControlCode;
  const ULONG inputSize = stack->Parameters.DeviceIoControl.InputBufferLength;
  const ULONG outputSize = stack->Parameters.DeviceIoControl.OutputBufferLength;
  const void* inputBuffer = (code & 3) == METHOD_NEITHER
                                ? stack->Parameters.DeviceIoControl.Type3InputBuffer
                                : irp->AssociatedIrp.SystemBuffer;
  // A buffered request's answer overwrites its input in the same buffer.
  const auto* inputBytes = static_cast<const uint8_t*>(inputBuffer);
  const std::vector<uint8_t> input(inputBytes,
                                   inputBytes == nullptr ? nullptr : inputBytes + inputSize);
  void* data = DataBuffer(irp, stack);
  const DeviceExtension& extension = ExtensionOf(device);
  if (extension.kind == DeviceKind::kControl) {
    if (code != simdriver::kCommandIoctl) return Complete(irp, {1, 0});
    return Complete(irp, g_driver->control.Run(input.data(), input.size(),
                                               static_cast<uint8_t*>(data), outputSize));
  }
  return Complete(irp,
                  g_driver->cameras.Control(HandleOf(stack), code, input.data(),
                                            static_cast<uint32_t>(input.size()), data, outputSize));
}

NTSTATUS NTAPI DispatchOther(PDEVICE_OBJECT, PIRP irp) { return Complete(irp, {1, 0}); }

NTSTATUS MakeDevice(PDRIVER_OBJECT driver, const std::wstring& name, DeviceExtension extension,
                    PDEVICE_OBJECT& device) {
  UNICODE_STRING deviceName = Counted(name);
  const NTSTATUS status = IoCreateDevice(driver, sizeof(DeviceExtension), &deviceName,
                                         FILE_DEVICE_UNKNOWN, 0, FALSE, &device);
  if (!NT_SUCCESS(status)) return status;
  new (device->DeviceExtension) DeviceExtension(extension);
  device->Flags |= DO_BUFFERED_IO;
  device->Flags &= ~DO_DEVICE_INITIALIZING;
  return STATUS_SUCCESS;
}

const std::wstring kControlDevice = L"\\Device\\RQ5500SimControl";

void RemoveDevices() {
  if (g_control != nullptr) {
    DeleteLink(DosName(simdriver::kControlDeviceName));
    IoDeleteDevice(g_control);
    g_control = nullptr;
  }
  for (unsigned slot = 0; slot < device::kInstanceCount; ++slot) {
    if (g_cameras[slot] == nullptr) continue;
    DeleteLink(CameraLinkName(slot));
    IoDeleteDevice(g_cameras[slot]);
    g_cameras[slot] = nullptr;
  }
}

VOID NTAPI Unload(PDRIVER_OBJECT) {
  // Detaches every camera, ending the reads still pending, before the devices go.
  delete g_driver;
  g_driver = nullptr;
  RemoveDevices();
}

NTSTATUS StartDriver(PDRIVER_OBJECT driver) {
  for (ULONG major = 0; major <= IRP_MJ_MAXIMUM_FUNCTION; ++major) {
    driver->MajorFunction[major] = DispatchOther;
  }
  driver->MajorFunction[IRP_MJ_CREATE] = DispatchCreate;
  driver->MajorFunction[IRP_MJ_CLEANUP] = DispatchCleanup;
  driver->MajorFunction[IRP_MJ_CLOSE] = DispatchClose;
  driver->MajorFunction[IRP_MJ_READ] = DispatchRead;
  driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = DispatchControl;
  driver->DriverUnload = Unload;

  g_driver = new (std::nothrow) simdriver::SimDriver(g_kernel);
  if (g_driver == nullptr) return STATUS_INSUFFICIENT_RESOURCES;
  NTSTATUS status = MakeDevice(driver, kControlDevice, {DeviceKind::kControl, 0}, g_control);
  if (NT_SUCCESS(status))
    status = CreateLink(DosName(simdriver::kControlDeviceName), kControlDevice);
  for (unsigned slot = 0; NT_SUCCESS(status) && slot < device::kInstanceCount; ++slot) {
    status =
        MakeDevice(driver, CameraDeviceName(slot), {DeviceKind::kCamera, slot}, g_cameras[slot]);
    // Names a crashed driver left behind would show cameras that are not attached.
    if (NT_SUCCESS(status)) DeleteLink(CameraLinkName(slot));
  }
  if (!NT_SUCCESS(status)) Unload(driver);
  return status;
}

}  // namespace

// Wine's loader first calls the entry as a DLL's, because the image imports the C run time's
// system libraries; the kernel then calls it as the driver's. The module handle, which is the
// image's own base, tells the two apart.
extern "C" NTSTATUS NTAPI SimDriverEntry(void* first, void* second, void* third) {
  if (first == &__ImageBase) {
    const auto reason = static_cast<unsigned long>(reinterpret_cast<uintptr_t>(second));
    return DllMainCRTStartup(first, reason, third) ? 1 : 0;
  }
  return StartDriver(static_cast<PDRIVER_OBJECT>(first));
}
