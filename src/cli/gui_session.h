#pragma once
// Commands that draw (pictures, printing) need a Qt GUI application for fonts and painting; the
// command-line tool starts one on demand, headless unless the caller chose a platform.
namespace tf::cli {

// Creates the application once; later calls do nothing. Safe to call from any drawing command.
void EnsureGuiSession();

}  // namespace tf::cli
