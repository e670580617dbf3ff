#pragma once
// Shows a file in the desktop's file manager, selected in its folder:
// through the file managers' common D-Bus interface
// (org.freedesktop.FileManager1.ShowItems on the session bus), and, where
// no file manager answers there, by opening the file's folder with the
// desktop's default handler for folders.
//
// Main-thread only; returns at once, and a failure of both ways is logged.

#include <string>

namespace zarn::platform::gtk {

void show_in_file_manager(const std::string& path);

}  // namespace zarn::platform::gtk
