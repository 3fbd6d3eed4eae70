#pragma once

// The programs speak Chinese whatever the desktop's language: Qt's own dialogs (file dialog,
// standard buttons, context menus of text boxes) take Qt's Chinese translations, and the default
// locale is zh_CN, from which the web engine takes the language of its own pages and of the
// requests it sends. Numbers in files are parsed and written in the C locale everywhere, so the
// default locale changes no stored value.
namespace UiLanguage {

// Once per program, after the application object is made and before any window or web view.
// False when Qt's Chinese translations are not installed (the dialogs then stay in English).
bool install();

// The language the web engine asks servers for.
const char *acceptLanguage();

} // namespace UiLanguage
