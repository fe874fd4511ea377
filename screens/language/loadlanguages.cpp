/*
 * Gets the captions into the shared state and then leaves for the next screen. create() builds the
 * widgets first, because the fetch callbacks show and hide them, and then tries the cache. Only
 * when the cache is missing or builds nothing does fetchCaptions() ask the service, and its reply
 * reaches route() through onCaptions(). Failures end in showError(), which keeps the user on this
 * screen.
 */
#include "screens/language/loadlanguages.h"

#include "core/wire/local_files.h"
#include "core/wire/statements.h"
#include "screens/common/widgets.h"

namespace velk {

void LoadLanguagesScreen::create(Group& view) {
  const double cx = Stage::kCanvasWidth / 2;
  spinner_ = newSpinner(view, cx, Stage::kCanvasHeight / 2, "loadlanguages.spinner");
  noConnection_ = newImage(view, "images/general/noconn.png");
  noConnection_->setPosition(cx, 400);
  noConnection_->setId("loadlanguages.noconn");
  noConnection_->setVisible(false);
  const char* text = state_.languageId == kLangEnglish ? "Loading...." : "جاري التحميل....";
  loading_ = newLabel(view, state_,
                      {.text = text,
                       .x = cx,
                       .y = state_.statusBarHeight + 150,
                       .size = 50,
                       .id = "loadlanguages.text"});

  // The captions outlive this screen, so those of an earlier language are cleared before anything
  // new is built.
  state_.captions.reset();
  if (auto cached = files().read(Folder::Documents, kCaptionCache)) {
    if (state_.captions.buildFromReply(*cached)) {
      route();
      return;
    }
  }
  fetchCaptions();
}

void LoadLanguagesScreen::fetchCaptions() {
  auto statement = statements::captions(state_.languageId);
  if (!statement) {
    // A language id that is not digits cannot be asked for.
    spinner_->setVisible(false);
    showError();
    return;
  }
  RequestOptions options;
  options.onNoConnection = [this] {
    noConnection_->setVisible(true);
    loading_->setVisible(false);
    spinner_->setVisible(false);
  };
  options.onRowsAndText = [this](const Json& rows, const std::string& text) {
    onCaptions(rows, text);
  };
  select(
      *statement, Seal::SelectCaptions, {},
      [this] {
        // An earlier lost connection may have left this image on screen.
        noConnection_->setVisible(false);
        spinner_->setVisible(false);
        showError();
      },
      std::move(options));
}

void LoadLanguagesScreen::onCaptions(const Json& rows, const std::string& text) {
  noConnection_->setVisible(false);
  spinner_->setVisible(false);
  if (!state_.captions.build(rows)) {
    showError();
    return;
  }
  // Written only after build() accepted the rows, so a reply that yields no captions does not
  // become the next start's cache.
  files().writeAtomic(Folder::Documents, kCaptionCache, text);
  route();
}

void LoadLanguagesScreen::showError() {
  loading_->setText("Error Accessing Database");
  // onNoConnection may have hidden this label, and new text alone would not bring it back.
  loading_->setVisible(true);
}

void LoadLanguagesScreen::route() {
  go(state_.disclaimerShown ? "login" : "disclaimer");
}

}  // namespace velk
