/*
 * Runs the member's own profile page: three editable texts, a photo and a position, each with its
 * own path to the service. Edits gather in pending copies, and the member record takes them over
 * only when the save is accepted. A new photo is rendered into the local photo file, uploaded, and
 * the photo area is then rebuilt from that file. A position request repeats until a usable fix
 * comes or the tries run out. Replies that touch this screen check a watch first, since they can
 * come after it is gone.
 */
#include "screens/profile/profile_hub.h"

#include <ctime>

#include "core/app_work.h"
#include "core/wire/statements_profile.h"
#include "screens/common/blink.h"
#include "screens/common/camera_permissions.h"
#include "screens/common/fit_to_box.h"
#include "screens/common/widgets.h"
#include "screens/components/name_cut.h"
#include "screens/components/photo_cache.h"
#include "screens/profile/own_photo.h"
#include "screens/profile/profile_controls.h"
#include "screens/profile/profile_text.h"
#include "shared/codec.h"

namespace velk {
namespace {

constexpr int kCaptionScreen = 6;
constexpr int kGpsPhrase = 24;  // the position control's label, a caption of our own
constexpr double kCx = Stage::kCanvasWidth / 2.0;
constexpr double kPhotoY = 420;
constexpr double kPhotoBox = 300;
constexpr double kNameY = 800;
constexpr double kPhoneY = 920;
constexpr double kEmailY = 1040;
constexpr double kSaveY = 1190;
constexpr double kDetailsY = 1370;
constexpr double kAttributesY = 1520;
constexpr double kPreferencesY = 1670;
constexpr double kMaxTextWidth = 500;
constexpr int kLocationRetryMs = 1000;
constexpr int kLocationAttempts = 10;
constexpr int kJpegQuality = 80;
const char* const kPickFile = "library_pick.jpg";

}  // namespace

void ProfileHubScreen::create(Group& view) {
  view_ = &view;
  ctx_.stage.setBackgroundColor(colors::white);

  CurrentUser& user = state_.user;
  if (user.name.empty()) user.name = "User ID. " + user.id;
  // The pending copies are what the rows show and what saveTexts sends; an untouched row therefore
  // sends back its present value.
  pendingName_ = user.name;
  pendingPhone_ = reClean(user.phone);
  pendingEmail_ = reClean(state_.session.email);
  // No row edits the password. It is only carried along because the save statement takes it with
  // the three texts.
  pendingPwd_ = state_.session.password;

  newStatusStrip(view, state_);
  newBackButton(
      view, state_, [this] { go("home"); }, "profile.back");
  newFadingTitle(view, state_, transitions(), caption(kCaptionScreen, 1), kCx,
                 state_.statusBarHeight + 90, "profile.title");

  loadProfilePhoto();
  buildTexts(view);
  buildButtons(view);

  photoSpinner_ = newSpinner(view, kCx, state_.statusBarHeight + kPhotoY, "profile.photoSpinner");
  photoSpinner_->setVisible(false);
  saveSpinner_ =
      newSpinner(view, kCx, state_.statusBarHeight + kSaveY - 170, "profile.saveSpinner");
  saveSpinner_->setVisible(false);
  noConnection_ = newImage(view, "images/general/noconn.png");
  noConnection_->setPosition(kCx, state_.statusBarHeight + kSaveY - 170);
  noConnection_->setId("profile.noconn");
  noConnection_->setVisible(false);

  // The map is a plain tinted panel. It is made once, hidden, and shown for as long as a position
  // is being sought and saved.
  map_ = newRect(view, kCx, Stage::kCanvasHeight / 2.0, Stage::kCanvasWidth, 700);
  map_->setFillColor(kColourTint);
  map_->setStrokeColor(kColour1);
  map_->setStrokeWidth(4);
  map_->setId("profile.map");
  map_->setVisible(false);

  FieldEditor::Setup e;
  TextInputSetup& f = e.field;
  f.frame = {Stage::kCanvasWidth / 8.0, state_.statusBarHeight + 600, Stage::kCanvasWidth * 0.75,
             110};
  f.font = state_.fontFamily;
  f.fontSize = state_.fontSize;
  f.rightToLeft = state_.rightToLeftLayout();
  f.centred = true;
  f.returnKey = "done";
  f.id = "profile.field";
  e.backdropId = "profile.backdrop";
  // A tap beside the field and the return key both end the edit, and both arrive at endEditing
  // through onEnded.
  e.endOnBackdropTap = true;
  e.endOnSubmit = true;
  editor_ = std::make_unique<FieldEditor>(
      view, e,
      [this](const TextInputSetup& s, std::function<void(const TextInputEvent&)> onEvent) {
        return textField(s, std::move(onEvent));
      },
      FieldEditor::Actions{
          .filter = [this](const std::string& typed) -> std::optional<std::string> {
            // One field serves all three rows, so the filter asks which row is open; name and
            // e-mail give no replacement text.
            if (editing_ != Row::Phone) return std::nullopt;
            return phoneWhileTyping(typed);
          },
          .onEnded = [this] { endEditing(); },
      });

  if (platform().camera && !platform().camera->available()) askCameraPermissions();
}

// Rebuilds the photo with its icons, label and hints as one group, so that a new photo file is
// read afresh. The group is null at the first call and after takePhoto has removed it, hence the
// test. view_ must be set before the first call.
void ProfileHubScreen::loadProfilePhoto() {
  if (photoArea_) photoArea_->removeSelf();
  photoArea_ = newGroup(*view_);
  Group& area = *photoArea_;
  const double y = state_.statusBarHeight + kPhotoY;
  Image* photo = newOwnPhoto(area, ctx_, kCx, y, kPhotoBox);
  photo->setId("profile.photo");
  photo->setOnTap([this] {
    takePhoto();
    return true;
  });

  // Each handler keeps its own copy of onTap, because the lambda's arguments are gone by the time
  // the icon is tapped.
  auto icon = [&](const char* image, double x, double iy, const char* id, auto onTap) {
    Image* made = newImage(area, image);
    made->setPosition(x, iy);
    made->setId(id);
    made->setOnTap([onTap] {
      onTap();
      return true;
    });
    return made;
  };
  icon("images/general/cams.png", kCx - 90, y + 240, "profile.camera", [this] { takePhoto(); });
  icon("images/general/cam2.png", kCx + 90, y + 240, "profile.library", [this] { pickPhoto(); });
  icon("images/general/refreshgps.png", kCx + 330, y, "profile.gps", [this] { savePosition(); });
  newLabel(area, state_,
           {.text = state_.captionOr(kCaptionScreen, kGpsPhrase, "GPS"),
            .x = kCx + 330,
            .y = y + 90,
            .font = state_.fontFamily,
            .size = 40,
            .color = kColour1,
            .wrapWidth = 0,
            .id = "profile.gpsLabel"});
  newHint(area, "images/general/pointer.png", kCx - 210, y + 240, "profile.hintCamera");
  newHint(area, "images/general/pointer2.png", kCx + 210, y, "profile.hintGps");
}

// Hints are made through hints_, which is also what stops one when it is tapped and clears them in
// destroy.
Image* ProfileHubScreen::newHint(Group& parent, const std::string& image, double x, double y,
                                 const std::string& id) {
  Image* hint = hints_.add(transitions(), parent, image, x, y, id);
  hint->setTurnsWithMirror(true);  // points at its control, wherever the mirror put it
  hint->setOnTap([this, hint] {
    hints_.stop(transitions(), *hint, false);
    return true;
  });
  return hint;
}

void ProfileHubScreen::buildTexts(Group& view) {
  const double top = state_.statusBarHeight;
  // The row icon leads and the edit icon closes the line.
  const double iconX = 130;
  const double editX = Stage::kCanvasWidth - 130;
  // The text, the leading icon and the edit icon of a row all open the same editor, so the whole
  // line acts as one control. The name row passes no leading icon.
  auto row = [&](Row which, double y, const char* icon, const char* id) {
    Text* text = newLabel(view, state_,
                          {.text = "",
                           .x = kCx,
                           .y = top + y,
                           .font = state_.fontFamily,
                           .size = state_.fontSize,
                           .color = colors::black,
                           .wrapWidth = 0,
                           .id = std::string("profile.") + id});
    text->setOnTap([this, which] {
      editRow(which);
      return true;
    });
    if (icon) {
      Image* i = newImage(view, icon);
      i->setPosition(iconX, top + y);
      i->setOnTap([this, which] {
        editRow(which);
        return true;
      });
    }
    Image* edit = newImage(view, "images/general/edt.png");
    edit->setPosition(editX, top + y);
    edit->setId(std::string("profile.edit.") + id);
    edit->setOnTap([this, which] {
      editRow(which);
      return true;
    });
    return text;
  };
  name_ = row(Row::Name, kNameY, nullptr, "name");
  phone_ = row(Row::Phone, kPhoneY, "images/contactus/2.png", "phone");
  email_ = row(Row::Email, kEmailY, "images/contactus/3.png", "email");
  // The texts are filled only after all three pointers are set, since showRow picks its target
  // from them.
  showRow(Row::Name, pendingName_);
  showRow(Row::Phone, pendingPhone_);
  showRow(Row::Email, pendingEmail_);
}

void ProfileHubScreen::buildButtons(Group& view) {
  const double top = state_.statusBarHeight;
  auto button = [&](int phrase, double y, const char* id, std::function<void()> onRelease) {
    newCaptionButton(view, state_,
                     {.label = caption(kCaptionScreen, phrase),
                      .x = kCx,
                      .y = top + y,
                      .onRelease = std::move(onRelease),
                      .id = std::string("profile.") + id});
  };
  button(10, kSaveY, "save", [this] { saveTexts(); });
  button(18, kDetailsY, "details", [this] { go("myprofile"); });
  button(19, kAttributesY, "attributes", [this] { go("updateprofile"); });
  button(20, kPreferencesY, "preferences", [this] { go("interestedin"); });
  for (auto [y, id] : {std::pair{kDetailsY, "profile.hintDetails"},
                       std::pair{kAttributesY, "profile.hintAttributes"},
                       std::pair{kPreferencesY, "profile.hintPreferences"}}) {
    newHint(view, "images/general/pointer.png", kCx + 340, top + y, id);
  }
}

// Only the drawn text is cut, to a width of 500; the pending value stays whole, so a save never
// sends a shortened name or e-mail. The phone is shown in full.
void ProfileHubScreen::showRow(Row row, const std::string& text) {
  Text* target = row == Row::Name ? name_ : row == Row::Phone ? phone_ : email_;
  std::string shown = text;
  if (row != Row::Phone) {
    const TextMetrics* metrics = platform().textMetrics;
    const std::string font = state_.fontFamily;
    const double size = state_.fontSize;
    shown = cutNameToWidth(text, kMaxTextWidth, [metrics, font, size](const std::string& t) {
      // Without text metrics every text measures 0.
      return metrics ? metrics->measure(t, font, size, 0).width : 0;
    });
  }
  target->setText(shown);
}

// Rows do not open while a save is under way. The row is noted before the field opens, because the
// typing filter and endEditing both decide by it.
void ProfileHubScreen::editRow(Row row) {
  if (saving_) return;
  editing_ = row;
  isEditing_ = true;
  // The field opens with the member record's value; an unsaved edit is not shown again.
  const CurrentUser& user = state_.user;
  // The backdrop is raised at every opening, since a photo area rebuilt after create was added to
  // the view later than it.
  editor_->backdrop().toFront();
  editor_->open(row == Row::Name    ? user.name
                : row == Row::Phone ? reClean(user.phone)
                                    : reClean(state_.session.email));
}

// Moves the field's text into the pending copy of its row and redraws that row. The flag makes a
// second call do nothing, which saveTexts relies on when no field is open; it is cleared before
// the close, so an end reported from there would find no work left.
void ProfileHubScreen::endEditing() {
  if (!isEditing_) return;
  isEditing_ = false;
  // The text is taken before the editor is closed further down.
  const std::string text = editor_->text();
  if (editing_ == Row::Name) pendingName_ = text;
  // The phone rule is applied once more to the final text, so a lone "0" is kept as an empty
  // phone.
  if (editing_ == Row::Phone) pendingPhone_ = phoneWhileTyping(text);
  if (editing_ == Row::Email) pendingEmail_ = text;
  showRow(editing_, editing_ == Row::Name    ? pendingName_
                    : editing_ == Row::Phone ? pendingPhone_
                                             : pendingEmail_);
  editor_->close(platform().ui);
}

void ProfileHubScreen::saveTexts() {
  if (saving_) return;
  // A field still open is ended first, or the save would miss what was just typed in it.
  endEditing();
  auto statement = statements::profileSave(state_.user.id, pendingPwd_, pendingName_, pendingPhone_,
                                           pendingEmail_);
  // Without a statement nothing is sent, and saving_ is not yet set, so the rows stay editable.
  if (!statement) return;
  saving_ = true;
  saveSpinner_->setVisible(true);
  // The save goes on after the member leaves: the app's own work holds it, and its reply
  // still updates the member record and opens home.
  AppState& state = state_;
  SceneManager& scenes = ctx_.scenes;
  // The success handler holds the app's state and scenes and its own copies of the texts instead
  // of this, so it needs no watch. The other two handlers touch widgets and must check theirs
  // first.
  ctx_.work.update(
      *statement, Seal::Update,
      [&state, &scenes, name = pendingName_, phone = pendingPhone_, email = pendingEmail_] {
        state.user.name = name;
        state.user.phone = phone;
        state.session.email = email;
        scenes.gotoScene("home");
      },
      {.onNoConnection =
           [w = watch(), this] {
             if (w.expired()) return;
             // saving_ stays set here, unlike after a refusal, so editRow and saveTexts go on
             // returning at once.
             saveSpinner_->setVisible(false);
             noConnection_->setVisible(true);
           },
       // Refused: nothing was saved and the member may edit and save again.
       .onRefused =
           [w = watch(), this] {
             if (w.expired()) return;
             saving_ = false;
             saveSpinner_->setVisible(false);
             noConnection_->setVisible(false);
           },
       .mirrorInStatusSlot = true});
}

void ProfileHubScreen::askCameraPermissions() {
  // The qualifier picks the free function; without it the name would find this method.
  velk::askCameraPermissions(platform(), watch());
}

// Starts a capture into a file named by the local time. If the camera is not available, the tap
// asks for permissions instead, and the photo stays as it is.
void ProfileHubScreen::takePhoto() {
  Camera* camera = platform().camera;
  if (!camera) return;
  if (!camera->available()) {
    askCameraPermissions();
    return;
  }
  std::time_t now = std::time(nullptr);
  // localtime_r fills this local record rather than a shared static one.
  std::tm local{};
  localtime_r(&now, &local);
  const std::string capture = captureFileName(local);
  photoSpinner_->setVisible(true);
  photoArea_->removeSelf();
  // Cleared together with the removal, so that loadProfilePhoto does not remove the group a second
  // time.
  photoArea_ = nullptr;
  camera->capture(files().path(Folder::Temporary, capture), [this, w = watch(), capture](bool ok) {
    // The watch is tested first: once it has expired, state_ may no longer be read. The screen
    // name is compared as well, so a capture that ends after the member has moved on is dropped.
    if (w.expired() || state_.currentScreen != "profile") return;
    onPhotoTaken(ok, capture);
  });
}

void ProfileHubScreen::onPhotoTaken(bool ok, const std::string& captureFile) {
  // A cancelled capture and an unusable image take the same way out: the area was removed in
  // takePhoto, so it has to be rebuilt with the photo as it was.
  if (!ok ||
      !renderOwnPhoto(captureFile, Stage::kCanvasWidth, Stage::kCanvasHeight, FitMode::Shrink)) {
    showPhotoAgain();
    return;
  }
  uploadPhoto();
}

void ProfileHubScreen::pickPhoto() {
  PhotoLibrary* photos = platform().photos;
  if (!photos) {
    alert(caption(kCaptionScreen, 21), "This device does not have a photo library.",
          {caption(kCaptionScreen, 23)});
    return;
  }
  // Unlike takePhoto, this leaves the present photo in place under the spinner; loadProfilePhoto
  // replaces it later.
  photoSpinner_->setVisible(true);
  // Every pick is written to the same temporary name, so picks do not pile up as captures do.
  photos->pick(files().path(Folder::Temporary, kPickFile), [this, w = watch()](bool ok) {
    if (w.expired() || state_.currentScreen != "profile") return;
    onPhotoPicked(ok);
  });
}

void ProfileHubScreen::onPhotoPicked(bool ok) {
  // The picker hands the photo fitted to the screen.
  if (!ok || !renderOwnPhoto(kPickFile, Stage::kCanvasWidth, Stage::kCanvasHeight, FitMode::Fit)) {
    showPhotoAgain();
    return;
  }
  uploadPhoto();
}

// Turns any readable picture into the JPEG that uploadPhoto sends and the photo area shows. The
// picture is placed in the view just long enough for the renderer to draw it. A false return means
// the caller should show the old photo again.
bool ProfileHubScreen::renderOwnPhoto(const std::string& sourceFile, double maxWidth,
                                      double maxHeight, FitMode mode) {
  Renderer* renderer = platform().renderer;
  // The file is checked as well as the renderer, since a picker or camera can report success
  // without this file being there.
  if (!renderer || !files().exists(Folder::Temporary, sourceFile)) return false;
  AssetRef asset = resolveAsset(platform(), files().path(Folder::Temporary, sourceFile));
  const PhotoSize size =
      fitToBox(asset.naturalWidth, asset.naturalHeight, maxWidth, maxHeight, mode);
  if (size.width <= 0 || size.height <= 0) return false;  // not an image: the old photo stays
  Image* drawn = newImage(*view_, asset.logical, size.width, size.height);
  // Positions are centres, so half the size puts the top left corner at the view's origin: a 1080
  // by 810 picture goes to (540, 405).
  drawn->setPosition(size.width / 2, size.height / 2);
  const bool ok = renderer->renderToJpeg(
      *drawn, files().path(Folder::Temporary, memberPhotoFile(state_.user.id)), kJpegQuality);
  // Removed whether or not the rendering worked, or the full-size picture would stay over the
  // page.
  drawn->removeSelf();
  return ok;
}

void ProfileHubScreen::uploadPhoto() {
  upload(UploadScript::memberPhotos, memberPhotoFile(state_.user.id), "image/jpeg",
         [this](UploadPhase phase, bool) {
           // Success or not, the new photo shows from the local file; there is no retry.
           if (phase == UploadPhase::Ended) showPhotoAgain();
         });
}

// The common end of every photo path, good or bad: it hides the spinner and rebuilds the area.
void ProfileHubScreen::showPhotoAgain() {
  photoSpinner_->setVisible(false);
  loadProfilePhoto();
}

void ProfileHubScreen::savePosition() {
  // locating_ stays set until closeMap, so further taps cannot start a second request beside the
  // running one.
  if (state_.session.platform == "win" || !platform().location || locating_) return;
  locating_ = true;
  map_->setVisible(true);
  // Raised because a photo area rebuilt after create was added to the view later than the panel.
  map_->toFront();
  platform().location->request([this, w = watch()](const GeoFix& fix) {
    if (!w.expired()) onFix(fix);
  });
}

void ProfileHubScreen::onFix(const GeoFix& fix) {
  // Latitude 0 with longitude 0 counts as no fix even if the device reports success; a single 0,
  // as on the equator, is accepted.
  if (!fix.ok || (fix.latitude == 0 && fix.longitude == 0)) {
    ++locationAttempts_;
    if (locationAttempts_ <= kLocationAttempts) {
      // The panel stays up and locating_ stays set during the wait, so the repeats form one chain.
      // Each repeated request takes its own watch.
      later(kLocationRetryMs, [this] {
        platform().location->request([this, w = watch()](const GeoFix& f) {
          if (!w.expired()) onFix(f);
        });
      });
      return;
    }
    alert("No GPS Signal",
          "Make sure you have proper internet connection and find Location is turned on", {"Okay"});
    closeMap();
    if (Permissions* permissions = platform().permissions) {
      permissions->request(
          {"Location", "Location access required",
           "Location access is required to run maps. Re-request now?", "Alert",
           "Without the ability to get location, your add will not show on the map",
           PermissionRequest::Urgency::Critical},
          {});
    }
    return;
  }
  auto statement = statements::positionSave(state_.user.id, fix.latitude, fix.longitude);
  if (!statement) {
    // With no statement there will be no reply to close the panel, so it is closed here; otherwise
    // locating_ would block later taps.
    closeMap();
    return;
  }
  // All three handlers use this screen, so each checks its watch. While there is no connection
  // only the image appears and the panel stays; success and refusal both close it.
  ctx_.work.update(*statement, Seal::Update,
                   [this, w = watch()] {
                     if (w.expired()) return;
                     // Saved: the connection is back, and the image would cover the phone row.
                     noConnection_->setVisible(false);
                     closeMap();
                     alert(caption(kCaptionScreen, 21), caption(kCaptionScreen, 22),
                           {caption(kCaptionScreen, 23)});
                   },
                   {.onNoConnection =
                        [w = watch(), this] {
                          if (!w.expired()) noConnection_->setVisible(true);
                        },
                    .onRefused =
                        [w = watch(), this] {
                          if (w.expired()) return;
                          noConnection_->setVisible(false);
                          closeMap();
                        },
                    .mirrorInStatusSlot = true});
}

// The flag and the panel change together, which is what lets the GPS icon work again.
void ProfileHubScreen::closeMap() {
  locating_ = false;
  map_->setVisible(false);
}

// The editor and the hints go first, while the view they were built on still stands; the base
// class then does its own part.
void ProfileHubScreen::destroy() {
  editor_.reset();
  hints_.clear();
  Screen::destroy();
}

}  // namespace velk
