#pragma once
// Bitmaps and viewport display handles.
#include <cstdint>
#include <string>

#include "host/host_api.h"
#include "host/values.h"

// One pixel of 16-bit channels.
struct BMM_Color_64 {
  std::uint16_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const BMM_Color_64&) const = default;
};

// Bitmap type codes.
constexpr int BMM_TRUE_64 = 6;  // 16 bits per channel, RGBA

// Describes a bitmap to be made. Width and height are 16-bit, as the host keeps them.
class HOST_API BitmapInfo {
 public:
  BitmapInfo();
  ~BitmapInfo();
  BitmapInfo(const BitmapInfo&) = delete;
  BitmapInfo& operator=(const BitmapInfo&) = delete;

  int SetName(const char* name);
  void SetWidth(std::uint16_t w) { width = w; }
  void SetHeight(std::uint16_t h) { height = h; }
  void SetType(int t) { type = t; }
  const char* Name() const { return name.c_str(); }
  std::uint16_t Width() const { return width; }
  std::uint16_t Height() const { return height; }
  int Type() const { return type; }

  // Descriptions alive in this process, so leaks show.
  static long LiveCount();

 private:
  std::string name;
  std::uint16_t width = 0, height = 0;
  int type = 0;
};

class HOST_API Bitmap {
 public:
  Bitmap();
  virtual ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  virtual int Width() = 0;
  virtual int Height() = 0;
  // Copies count pixels into row y from column x on, converting them to the bitmap's own
  // storage. Gives the number of pixels stored; the buffer is not retained.
  virtual int PutPixels(int x, int y, int count, const BMM_Color_64* pixels) = 0;
  virtual int GetPixels(int x, int y, int count, BMM_Color_64* pixels) = 0;

  // Bitmaps alive in this process.
  static long LiveCount();
};

class HOST_API BitmapManager {
 public:
  // A new bitmap as described, owned by the caller (released with delete), or none.
  virtual Bitmap* Create(BitmapInfo* info) = 0;

 protected:
  ~BitmapManager() = default;
};

// The host's bitmap manager.
extern HOST_API BitmapManager* TheManager;

// A viewport texture made from a bitmap.
class HOST_API DisplayHandle {
 public:
  virtual DWORD_PTR Value() = 0;
  // Releases the handle and its viewport texture.
  virtual void Delete() = 0;

 protected:
  ~DisplayHandle() = default;
};

// The viewport's side of the display-texture exchange.
class HOST_API DisplayHandleMaker {
 public:
  // Pixels per side that the viewport wants.
  virtual int Size() = 0;
  // Makes a handle holding what it needs of bitmap (which may be none); the caller may
  // delete the bitmap as soon as this returns.
  virtual DisplayHandle* MakeHandle(Bitmap* bitmap, int flags) = 0;

 protected:
  ~DisplayHandleMaker() = default;
};
