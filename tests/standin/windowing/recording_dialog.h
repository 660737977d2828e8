#pragma once
// A small dialog page whose procedure records what it hears, and a fixture that checks no
// window outlives the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "standin/windowing/dialog_builder.h"
#include "standin/windowing/window_system.h"
#include "tests/standin/windowing/dialog_page.h"

using namespace standin;

namespace {
struct Delivered {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Delivered&) const = default;
};

// What the dialog procedure heard; the hook lets a test act inside a message, and answer,
// when it gives a value, decides what the procedure returns.
std::vector<Delivered> heard;
std::function<void(HWND, UINT, WPARAM, LPARAM)> hook;
std::function<std::optional<INT_PTR>(HWND, UINT)> answer;
INT_PTR initDialogResult = TRUE;

// Handles WM_COMMAND with the result 40 + the message; leaves every other message but
// WM_INITDIALOG to the dialog's default processing, unless answer says else.
INT_PTR RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  heard.push_back({window, message, wParam, lParam});
  if (hook) hook(window, message, wParam, lParam);
  if (answer) {
    if (const std::optional<INT_PTR> result = answer(window, message)) return *result;
  }
  if (message == WM_INITDIALOG) return initDialogResult;
  if (message != WM_COMMAND) return FALSE;
  SetWindowLongPtrA(window, DWLP_MSGRESULT, 40 + static_cast<LONG_PTR>(message));
  return TRUE;
}

// What was heard of these messages, in order.
std::vector<Delivered> Heard(std::initializer_list<UINT> messages) {
  std::vector<Delivered> of;
  for (const Delivered& d : heard) {
    if (std::find(messages.begin(), messages.end(), d.message) != messages.end()) {
      of.push_back(d);
    }
  }
  return of;
}

DialogPage SmallPage() {
  DialogPage t;
  t.header.width = 217;
  t.header.height = 186;
  const std::uint32_t tabStop = SHOWN | WS_TABSTOP;
  t.controls = {{1132, BUTTON_CLASS, Named("Swap"), 12, 89, 28, 24, tabStop},
                {1145, STATIC_CLASS, Ordinal(110), 6, 5, 205, 34, SHOWN | SS_BITMAP},
                // Class names match without regard to case.
                {1099, Named("custedit"), Named(""), 60, 145, 32, 10, tabStop},
                {1100, Named("SpinnerControl"), Named(""), 93, 145, 11, 10, SHOWN},
                {1135, BUTTON_CLASS, Named(""), 116, 87, 88, 12, tabStop}};
  return t;
}

class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCustomControls(nullptr);
    heard.clear();
    hook = nullptr;
    answer = nullptr;
    initDialogResult = TRUE;
  }
  void TearDown() override {
    for (HWND w : made) DestroyWindow(w);
    WindowSystem::Instance().PumpMessages();
    EXPECT_EQ(WindowSystem::Instance().WindowCount(), windowsBefore) << "windows left behind";
    hook = nullptr;
    answer = nullptr;
  }

  HWND Make(const DialogPage& t, LPARAM param = 0, HWND parent = nullptr) {
    std::string error;
    HWND page = CreateDialogFromTemplate(t.Bytes(), parent, RecordingProc, param, error);
    EXPECT_TRUE(page) << error;
    if (page) made.push_back(page);
    return page;
  }

  WindowSystem& ws = WindowSystem::Instance();
  std::size_t windowsBefore = WindowSystem::Instance().WindowCount();
  std::vector<HWND> made;
};
}  // namespace
