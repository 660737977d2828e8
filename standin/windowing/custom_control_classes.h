#pragma once
// The custom controls' window classes on the real window system: how the spinner, its edit
// field and the color swatch paint themselves and turn mouse input into gestures.

// Registers the class ("ColorSwatch", "CustEdit" or "SpinnerControl") for every module's
// dialogs; a class registered before stays as it is.

namespace standin {

void RegisterCustomControlClass(const char* name);

}  // namespace standin
