// The window's find-in-page bar; see find_bar.h.
#include "shell/gtk/find_bar.h"

#include <string>
#include <string_view>

#include "platform/ui_thread.h"
#include "shell/gtk/engine_style.h"

namespace lumaroc::shell::gtk {
namespace {

// Both requests in search(), the count and the search itself, take these same options and this
// limit, so the total shown and the matches stepped through follow the same rules. Wrapping here
// matches the wrap that next() and previous() apply to position_.
constexpr guint kOptions = WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
// Limits the WebKit requests and the script's highlights alike. It is also the number shown before
// the plus sign when there are more matches than this.
constexpr guint kMaxMatches = 9999;

// The bar's texts in the language of the page shown.
struct Texts {
  const char* placeholder;
  // This pattern and the next are passed to the same g_strdup_printf call in show_position(), so
  // both must take exactly two unsigned values, position first.
  const char* position;  // printf pattern: position, total
  const char* many;      // printf pattern: position, at least this many
  const char* none;
  const char* previous;
  const char* next;
};

constexpr Texts kSimplified{"在本页查找", "第 %u/%u 处", "第 %u/%u+ 处", "无匹配", "上一处", "下一处"};
constexpr Texts kTraditional{"在本頁尋找", "第 %u/%u 處", "第 %u/%u+ 處", "無符合", "上一處", "下一處"};

// Looks at the view's URI on each call, so the language follows navigation. A path containing
// "/zh-tw/" gives the traditional texts; any other URI, or none at all, gives the simplified ones.
// The result refers to a constant and stays valid.
const Texts& texts_for(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri != nullptr && std::string_view(uri).find("/zh-tw/") != std::string_view::npos ? kTraditional
                                                                                           : kSimplified;
}

// Marks the first `limit` matches of `text` with the custom highlight
// `name`, which the engine style gives readable colours in both themes
// (none when `text` is empty). Reads the text as the find controller does:
// case-insensitive, across inline elements, never across blocks, nothing of
// scripts or styles. Runs in a script world of its own, so page scripts
// neither see nor disturb it; the highlight registry is the document's.
constexpr char kMarkMatches[] = R"js(
if (!text) { CSS.highlights.delete(name); return 0; }
const fold = (s) => { const f = s.toLowerCase(); return f.length === s.length ? f : s; };
const needle = fold(text);
const blocks = new Map();
const blockOf = (element) => {
  let e = element;
  while (e && e !== document.body) {
    let inline = blocks.get(e);
    if (inline === undefined) {
      const display = getComputedStyle(e).display;
      inline = display === 'inline' || display === 'contents' || display === 'ruby';
      blocks.set(e, inline);
    }
    if (!inline) return e;
    e = e.parentElement;
  }
  return document.body;
};
const nodes = [], starts = [];
let hay = '', block = null;
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let node; (node = walker.nextNode());) {
  const parent = node.parentElement;
  if (!parent || parent.closest('script, style, noscript, template')) continue;
  const b = blockOf(parent);
  if (b !== block) { hay += '\n'; block = b; }
  nodes.push(node); starts.push(hay.length);
  hay += fold(node.data);
}
const at = (index) => {
  let lo = 0, hi = starts.length - 1;
  while (lo < hi) { const mid = (lo + hi + 1) >> 1; if (starts[mid] <= index) lo = mid; else hi = mid - 1; }
  return [nodes[lo], index - starts[lo]];
};
const highlight = new Highlight();
for (let i = hay.indexOf(needle); i >= 0 && highlight.size < limit; i = hay.indexOf(needle, i + needle.length)) {
  const range = new Range();
  range.setStart(...at(i));
  const [end, offset] = at(i + needle.length - 1);
  range.setEnd(end, offset + 1);
  highlight.add(range);
}
CSS.highlights.set(name, highlight);
return highlight.size;
)js";
// Names the script world, not the highlight: the highlight's name reaches the script as its `name`
// argument.
constexpr char kMarkWorld[] = "lumaroc-find";

// Gets no FindBar as user data, so it may still run after the bar is destroyed, as it does for a
// call the destructor cancelled.
void on_marked(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  // On success the caller owns the returned value and must release it, though the count in it is
  // not used; on failure the result is null and `error` is set.
  if (JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error)) {
    g_object_unref(value);
  }
  // A page that is gone or still loading has no matches to mark.
  if (error != nullptr) g_error_free(error);
}

GtkButton* icon_button(const char* icon) {
  GtkWidget* button = gtk_button_new_from_icon_name(icon, GTK_ICON_SIZE_BUTTON);
  // A click leaves the keyboard focus in the entry, so typing and Enter go on working there.
  gtk_widget_set_can_focus(button, FALSE);
  return GTK_BUTTON(button);
}

}  // namespace

// New widgets start with a floating reference, which the container they are packed into takes
// over. ref() adds a second one that belongs to this object; with adopt() the container and the
// member would both release the same reference.
FindBar::FindBar(WebKitWebView* view)
    : view_(GObjectPtr<WebKitWebView>::ref(view)),
      finder_(GObjectPtr<WebKitFindController>::ref(webkit_web_view_get_find_controller(view))),
      bar_(GObjectPtr<GtkSearchBar>::ref(GTK_SEARCH_BAR(gtk_search_bar_new()))),
      entry_(GObjectPtr<GtkSearchEntry>::ref(GTK_SEARCH_ENTRY(gtk_search_entry_new()))),
      label_(GObjectPtr<GtkLabel>::ref(GTK_LABEL(gtk_label_new(nullptr)))),
      previous_button_(GObjectPtr<GtkButton>::ref(icon_button("go-up-symbolic"))),
      next_button_(GObjectPtr<GtkButton>::ref(icon_button("go-down-symbolic"))) {
  gtk_entry_set_width_chars(GTK_ENTRY(entry_.get()), 28);
  // A minimum width and left alignment keep the text steady while the numbers change.
  gtk_label_set_width_chars(label_.get(), 12);
  gtk_label_set_xalign(label_.get(), 0.0F);
  GtkStyleContext* label_style = gtk_widget_get_style_context(GTK_WIDGET(label_.get()));
  gtk_style_context_add_class(label_style, "dim-label");

  GtkWidget* buttons = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  gtk_style_context_add_class(gtk_widget_get_style_context(buttons), "linked");
  gtk_box_pack_start(GTK_BOX(buttons), GTK_WIDGET(previous_button_.get()), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(buttons), GTK_WIDGET(next_button_.get()), FALSE, FALSE, 0);

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  gtk_box_pack_start(GTK_BOX(row), GTK_WIDGET(entry_.get()), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), buttons, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), GTK_WIDGET(label_.get()), FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(bar_.get()), row);
  // The entry sits inside `row` and is not the bar's direct child, so the bar has to be told which
  // entry it serves.
  gtk_search_bar_connect_entry(bar_.get(), GTK_ENTRY(entry_.get()));
  gtk_search_bar_set_show_close_button(bar_.get(), TRUE);
  gtk_widget_show_all(GTK_WIDGET(bar_.get()));

  // Input handlers lead to search(), next() or previous(). Every handler gets `this` as its data,
  // which is what the destructor disconnects by.
  g_signal_connect(entry_.get(), "search-changed", G_CALLBACK(&FindBar::on_search_changed), this);
  g_signal_connect(entry_.get(), "activate", G_CALLBACK(&FindBar::on_activate), this);
  g_signal_connect(entry_.get(), "next-match", G_CALLBACK(&FindBar::on_next), this);
  g_signal_connect(entry_.get(), "previous-match", G_CALLBACK(&FindBar::on_previous), this);
  g_signal_connect(next_button_.get(), "clicked", G_CALLBACK(&FindBar::on_next_clicked), this);
  g_signal_connect(previous_button_.get(), "clicked", G_CALLBACK(&FindBar::on_previous_clicked), this);
  // Fires however the bar is closed, be it close(), Escape or the close button, so the cleanup
  // lives in this one handler.
  g_signal_connect(bar_.get(), "notify::search-mode-enabled", G_CALLBACK(&FindBar::on_mode_changed), this);
  // The controller answers later through these three signals, and the order in which the count and
  // the found text arrive is not relied on.
  g_signal_connect(finder_.get(), "counted-matches", G_CALLBACK(&FindBar::on_counted), this);
  g_signal_connect(finder_.get(), "found-text", G_CALLBACK(&FindBar::on_found), this);
  g_signal_connect(finder_.get(), "failed-to-find-text", G_CALLBACK(&FindBar::on_failed), this);
}

// Cancels a pending marking call, then removes the handlers while the members still hold their
// references. An object that gets a handler with `this` as data must be in this list; view_ and
// label_ have none.
FindBar::~FindBar() {
  g_cancellable_cancel(cancel_.get());
  for (gpointer object : {static_cast<gpointer>(entry_.get()), static_cast<gpointer>(next_button_.get()),
                          static_cast<gpointer>(previous_button_.get()), static_cast<gpointer>(bar_.get()),
                          static_cast<gpointer>(finder_.get())}) {
    g_signal_handlers_disconnect_by_data(object, this);
  }
}

void FindBar::open() {
  LUMAROC_ASSERT_UI_THREAD();
  // Set at each opening, since the page may have changed language since the last one.
  const Texts& t = texts_for(view_.get());
  gtk_entry_set_placeholder_text(GTK_ENTRY(entry_.get()), t.placeholder);
  gtk_widget_set_tooltip_text(GTK_WIDGET(previous_button_.get()), t.previous);
  gtk_widget_set_tooltip_text(GTK_WIDGET(next_button_.get()), t.next);
  // Must be read before the mode is switched on, or it would always be true and the last text
  // would not be searched for again.
  const bool was_open = is_open();
  gtk_search_bar_set_search_mode(bar_.get(), TRUE);
  // The bar's revealer shows the entry only from its first animation frame
  // on; until then the entry is not realized, and GTK would hand the key
  // releases of Ctrl+F to an unrealized focus widget. Realized now, it takes
  // the keys typed at once.
  gtk_widget_realize(GTK_WIDGET(entry_.get()));
  gtk_widget_grab_focus(GTK_WIDGET(entry_.get()));
  // With everything selected, the first key typed replaces the old text.
  gtk_editable_select_region(GTK_EDITABLE(entry_.get()), 0, -1);
  // Reopened with the last text: show its matches in the page now shown.
  if (!was_open && gtk_entry_get_text_length(GTK_ENTRY(entry_.get())) > 0) search();
}

void FindBar::close() {
  LUMAROC_ASSERT_UI_THREAD();
  if (is_open()) gtk_search_bar_set_search_mode(bar_.get(), FALSE);  // on_mode_changed clears
}

bool FindBar::is_open() const { return gtk_search_bar_get_search_mode(bar_.get()) != FALSE; }

bool FindBar::has_focus() const {
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget());
  // Outside a window, the topmost widget is just the bar or some container, which has no focus
  // widget to ask for.
  if (!GTK_IS_WINDOW(toplevel)) return false;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(toplevel));
  // A widget does not count as its own ancestor, hence the separate test for the bar itself.
  return focus != nullptr && (focus == widget() || gtk_widget_is_ancestor(focus, widget()));
}

// Moves position_ itself, as the controller does not report which match it is on. At 3 of 3 it
// goes to 1, in step with the wrapping search. Does nothing while total_ is 0, that is, without
// matches or before the first answer.
void FindBar::next() {
  LUMAROC_ASSERT_UI_THREAD();
  if (total_ == 0) return;
  position_ = position_ < total_ ? position_ + 1 : 1;
  webkit_find_controller_search_next(finder_.get());
  show_position();
}

void FindBar::previous() {
  LUMAROC_ASSERT_UI_THREAD();
  if (total_ == 0) return;
  // The mirror of next(): from 2 of 3 to 1, from 1 of 3 to 3.
  position_ = position_ > 1 ? position_ - 1 : total_;
  webkit_find_controller_search_previous(finder_.get());
  show_position();
}

// Starts a search for the entry's text and returns before the result is known; on_counted,
// on_found and on_failed fill in the position later.
void FindBar::search() {
  const char* entered = gtk_entry_get_text(GTK_ENTRY(entry_.get()));
  const std::string text = entered != nullptr ? entered : "";
  if (text == searched_) return;
  searched_ = text;
  // Both go back to 0 before the new requests, so the handlers can tell a fresh search from a step
  // and start again at match 1.
  total_ = 0;
  position_ = 0;
  mark(text);
  // An emptied entry ends the search and clears both the label and the error look; no answer would
  // come to do so.
  if (text.empty()) {
    webkit_find_controller_search_finish(finder_.get());
    show_text("", false);
    return;
  }
  // Two requests with separate answers: this one reports the total through counted-matches, the
  // next selects a match and reports through found-text or failed-to-find-text.
  webkit_find_controller_count_matches(finder_.get(), text.c_str(), kOptions, kMaxMatches);
  webkit_find_controller_search(finder_.get(), text.c_str(), kOptions, kMaxMatches);
}

// The script joins the page's text into one string with a line break at each change of block, and
// keeps where each text node starts. Paragraphs "ab" and "cd" give "\nab\ncd" with starts 1 and 4,
// so "bc" is not found. Folding keeps each node's length, or these offsets would point to the
// wrong characters. The search resumes after each match: "aa" in "aaaa" gives two, at 0 and 2.
void FindBar::mark(const std::string& text) {
  GVariantDict args;
  g_variant_dict_init(&args, nullptr);
  // The keys become the script's variables, so they must match the names it uses: text, name and
  // limit.
  g_variant_dict_insert(&args, "text", "s", text.c_str());
  g_variant_dict_insert(&args, "name", "s", kFindHighlight);
  g_variant_dict_insert(&args, "limit", "u", kMaxMatches);
  // The length -1 means the script ends at its null character.
  webkit_web_view_call_async_javascript_function(view_.get(), kMarkMatches, -1, g_variant_dict_end(&args), kMarkWorld,
                                                 nullptr, cancel_.get(), on_marked, nullptr);
}

void FindBar::show_position() {
  if (total_ == 0 || position_ == 0) return;
  const Texts& t = texts_for(view_.get());
  // More than the limit is reported as G_MAXUINT.
  const bool many = total_ > kMaxMatches;
  // With 12 matches the third reads 3/12; with a total of G_MAXUINT the first reads 1/9999+.
  const guint shown_total = many ? kMaxMatches : total_;
  GCharPtr text(g_strdup_printf(many ? t.many : t.position, position_, shown_total));
  show_text(text.get(), false);
}

// The text goes to the label, the error look to the entry. Each call sets or removes that look, so
// the next good result clears a failure. The label keeps its own copy, so the caller may free
// `text` afterwards.
void FindBar::show_text(const char* text, bool failed) {
  gtk_label_set_text(label_.get(), text);
  GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(entry_.get()));
  if (failed) gtk_style_context_add_class(style, GTK_STYLE_CLASS_ERROR);
  else gtk_style_context_remove_class(style, GTK_STYLE_CLASS_ERROR);
}

void FindBar::on_search_changed(GtkSearchEntry*, gpointer self) { static_cast<FindBar*>(self)->search(); }
void FindBar::on_activate(GtkEntry*, gpointer self) { static_cast<FindBar*>(self)->next(); }
void FindBar::on_next(GtkSearchEntry*, gpointer self) { static_cast<FindBar*>(self)->next(); }
void FindBar::on_previous(GtkSearchEntry*, gpointer self) { static_cast<FindBar*>(self)->previous(); }
void FindBar::on_next_clicked(GtkButton*, gpointer self) { static_cast<FindBar*>(self)->next(); }
void FindBar::on_previous_clicked(GtkButton*, gpointer self) { static_cast<FindBar*>(self)->previous(); }

void FindBar::on_mode_changed(GObject*, GParamSpec*, gpointer data) {
  auto* self = static_cast<FindBar*>(data);
  // The property also changes on opening, when there is nothing to clear.
  if (self->is_open()) return;
  webkit_find_controller_search_finish(self->finder_.get());
  self->mark("");
  // Without this, reopening with the same text would end at the comparison in search() and show no
  // matches.
  self->searched_.clear();
  self->total_ = 0;
  self->position_ = 0;
  self->show_text("", false);
  gtk_widget_grab_focus(GTK_WIDGET(self->view_.get()));
}

// The count replaces any total on_found has set. A position already reached is kept: if the user
// has stepped to 3 before the count arrives, it stays 3.
void FindBar::on_counted(WebKitFindController*, guint count, gpointer data) {
  auto* self = static_cast<FindBar*>(data);
  if (count == 0) return;  // failed-to-find-text says so
  self->total_ = count;
  if (self->position_ == 0) self->position_ = 1;
  self->show_position();
}

// Also runs after each step by next() or previous(), where position_ is already set. The count
// given here serves only until on_counted brings the total.
void FindBar::on_found(WebKitFindController*, guint count, gpointer data) {
  auto* self = static_cast<FindBar*>(data);
  if (self->position_ == 0) self->position_ = 1;
  if (self->total_ == 0 && count > 0) self->total_ = count;
  self->show_position();
}

void FindBar::on_failed(WebKitFindController*, gpointer data) {
  auto* self = static_cast<FindBar*>(data);
  self->total_ = 0;
  self->position_ = 0;
  const char* text = gtk_entry_get_text(GTK_ENTRY(self->entry_.get()));
  // An answer that arrives after the entry was emptied must not put the no-match text over the
  // cleared label.
  if (text == nullptr || *text == '\0') return;
  self->show_text(texts_for(self->view_.get()).none, true);
}

}  // namespace lumaroc::shell::gtk
