/* Benchmark baseline: a plain WebKitGTK web view in a 1200 x 800 window that
 * loads the address given as its only argument and nothing else. WebKit's
 * defaults throughout, but for one: pages from file:// may read the files
 * beside them, so that a copy of the site searches its own index as the
 * reader's pages do (without it the search page waits forever and the
 * baseline would do less work than the reader). */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char **argv) {
  if (argc != 2) {
    g_printerr("usage: lumaroc-webview-baseline URI\n");
    return 2;
  }
  gtk_init(NULL, NULL);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Baseline");
  gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  GtkWidget *view = webkit_web_view_new();
  webkit_settings_set_allow_file_access_from_file_urls(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)), TRUE);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show_all(window);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
  gtk_main();
  return 0;
}
