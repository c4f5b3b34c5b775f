// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: MIT

// Built with the include paths and definitions that the program's own code gets from
// quorvel_app, as app/main.cpp is: no Qt header may be reachable and no Qt definition set.
#if __has_include(<QtCore/qglobal.h>) || __has_include(<QString>) || defined(QT_CORE_LIB) ||    \
    defined(QT_GUI_LIB) || defined(QT_WIDGETS_LIB)
#error "Qt reaches code outside framework/"
#endif

int main() {
    return 0;
}
