#pragma once
// The editor's page: plain HTML, CSS and JavaScript that draws the panel's pages from the
// state the server sends and turns the user's gestures into edits.

namespace lumatide_host {

extern const char* const EDITOR_PAGE;

}  // namespace lumatide_host
