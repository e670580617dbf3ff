#include "shell/platform/gtk/gtk_about_dialog.h"

#include "shell/platform/gtk/wayland_app_id.h"

namespace zarn::platform::gtk {

void show_about_dialog(const AboutMetadata& about, GtkWindow* parent) {
    // The dialog belongs to GTK's toplevel list and destroys itself when
    // answered.
    GtkWidget* dialog = gtk_about_dialog_new();
    GtkAboutDialog* panel = GTK_ABOUT_DIALOG(dialog);
    // No logo of its own: GTK then shows the default window icon.
    gtk_about_dialog_set_program_name(panel, about.name.c_str());
    gtk_about_dialog_set_version(panel, about.version.c_str());
    if (about.copyright) gtk_about_dialog_set_copyright(panel, about.copyright->c_str());
    gtk_window_set_transient_for(GTK_WINDOW(dialog), parent);
    if (GtkApplication* application = gtk_window_get_application(parent))
        use_app_id(GTK_WINDOW(dialog), g_application_get_application_id(G_APPLICATION(application)));
    g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
    gtk_widget_show(dialog);
}

}  // namespace zarn::platform::gtk
