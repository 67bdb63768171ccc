"""Walks the app's screens through the accessibility bus only, and fails on
an unnamed control, two different controls sharing a name, a tab that is not
a page tab, a link in a text that is not exposed as a link, or a control
reachable behind a dialog. In Arabic it fails on a name left in English.

usage: screens_check.py APP SERVER ARTIFACTS"""

import json
import os
import re
import sys

import pyatspi

from oravel_a11y import LOCALES, App, StepFailed, check_screen, do_action, open_card, run, seeded_home

ROLE = pyatspi
# A coordinate as members write it, in brackets: "(62.79, 11.19)", "(N 43.84 E 5.98)".
COORDINATE = re.compile(r"^[\[(].*\d.*[\])]$")
TRANSLATIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "translations")


SEED = ("--posts", "6", "--members", "4")


def texts(language):
    """The interface texts of a language, by key."""
    with open(os.path.join(TRANSLATIONS, language + ".json"), encoding="utf-8") as source:
        tree = json.load(source)
    flat = {}

    def walk_keys(node, prefix):
        for key, value in node.items():
            if isinstance(value, dict):
                walk_keys(value, prefix + key + ".")
            else:
                flat[prefix + key] = value
    walk_keys(tree, "")
    return flat


def english_left_in(app, screen, arabic, english):
    """Names a reader hears in English in an Arabic interface."""
    left = {text for key, text in english.items() if arabic.get(key) != text and any(c.isalpha() for c in text)}
    return ["%s: %s is named in English" % (screen, "[%s] %r" % (n.getRoleName(), n.name))
            for n in app.nodes() if n.name and n.name in left]


def arabic_screens(binary, server, artifacts, faults):
    """The home list and a form with the interface in Arabic: every name a
    reader hears is Arabic, and the tree holds up as in English."""
    home = seeded_home(server, "oravel-a11y-ar-", *SEED)
    app = App(binary, home, os.path.join(artifacts, "ar"), LOCALES["ar"])
    ar, en = texts("ar"), texts("en")

    def screens():
        app.start()
        step = app.at("Arabic home list")
        app.find(ROLE.ROLE_PAGE_TAB, ar["tabs.posts"], step)
        app.find(ROLE.ROLE_PAGE_TAB, ar["tabs.myPosts"], step)
        app.wait_for(lambda: app.cards(), step + ": the cards")
        check_screen(app, "ar-home", faults)
        faults.extend(english_left_in(app, "ar-home", ar, en))

        step = app.at("Arabic bug report form")
        app.press(ROLE.ROLE_PUSH_BUTTON, ar["controls.openDrawer"], step)
        app.press(ROLE.ROLE_PUSH_BUTTON, ar["pages.contact"], step)
        app.press(ROLE.ROLE_PUSH_BUTTON, ar["sideDrawer.selector.bugReport"], step)
        for field in ("title", "steps", "expected", "actual"):
            app.find(ROLE.ROLE_TEXT, ar["sideDrawer.bugReport." + field], step + ": fields named by their labels")
        check_screen(app, "ar-bug-report", faults)
        faults.extend(english_left_in(app, "ar-bug-report", ar, en))
    return run(app, screens)


def main():
    binary, server, artifacts = sys.argv[1:4]
    home = seeded_home(server, "oravel-a11y-", *SEED)
    app = App(binary, home, artifacts, LOCALES["en"])
    faults = []

    def signed_out_screens():
        app.start()
        step = app.at("home list")
        app.find(ROLE.ROLE_PAGE_TAB, "Posts", "the Posts tab is a page tab")
        app.find(ROLE.ROLE_PAGE_TAB, "My posts", "the My posts tab is a page tab")
        app.wait_for(lambda: any(n.name.startswith("https://") for n in app.find_all(ROLE.ROLE_LINK)),
                     "web links in the post texts are links")
        app.wait_for(lambda: any(n.name.startswith("@") for n in app.find_all(ROLE.ROLE_LINK)),
                     "member tags in the post texts are links")
        app.wait_for(lambda: any(COORDINATE.search(n.name) for n in app.find_all(ROLE.ROLE_LINK)),
                     "coordinates in the post texts are links")
        check_screen(app, "home", faults)

        step = app.at("following a web link in a post")
        link = next(n for n in app.find_all(ROLE.ROLE_LINK) if n.name.startswith("https://") and n.name[-1].isalnum())
        address = link.name
        do_action(link, step)
        app.wait_for(lambda: address in app.opened_links(), step)

        step = app.at("opening a post from its card")
        cards = app.cards()
        if not cards:
            raise StepFailed("post cards are groups named by their titles")
        open_card(app, cards[0], step)
        app.find(ROLE.ROLE_PUSH_BUTTON, "Close", step)
        check_screen(app, "post-detail", faults)
        app.press(ROLE.ROLE_PUSH_BUTTON, "Close", "closing the post")
        app.find(ROLE.ROLE_PAGE_TAB, "Posts", "the home list again")

        step = app.at("my posts tab")
        app.press(ROLE.ROLE_PAGE_TAB, "My posts", step)
        app.find(ROLE.ROLE_LABEL, "Sign in to see your posts.", step)
        check_screen(app, "my-posts", faults)
        app.press(ROLE.ROLE_PAGE_TAB, "Posts", "back to the Posts tab")

        step = app.at("menu")
        app.press(ROLE.ROLE_PUSH_BUTTON, "Show menu", step)
        app.find(ROLE.ROLE_PUSH_BUTTON, "Sign in or sign up", step)
        check_screen(app, "menu", faults)

        step = app.at("sign in")
        app.press(ROLE.ROLE_PUSH_BUTTON, "Sign in or sign up", step)
        app.find(ROLE.ROLE_PASSWORD_TEXT, "Password", step)
        check_screen(app, "sign-in", faults)
        step = app.at("sign up")
        app.press(ROLE.ROLE_PUSH_BUTTON, "Sign up", step)
        app.find(ROLE.ROLE_LABEL, "Already have an account?", step)
        check_screen(app, "sign-up", faults)
        app.press(ROLE.ROLE_PUSH_BUTTON, "Back", "back from signing in")

        step = app.at("drawer")
        app.press(ROLE.ROLE_PUSH_BUTTON, "Open drawer", step)
        app.find(ROLE.ROLE_PUSH_BUTTON, "Contact us", step)
        check_screen(app, "drawer", faults)

        step = app.at("about box")
        app.press(ROLE.ROLE_PUSH_BUTTON, "About", step)
        app.find(ROLE.ROLE_DIALOG, "ORAVEL", "the About box is a dialog named by its title")
        app.wait_for(lambda: any("Ctrl+N" in (n.name or "") for n in app.find_all(ROLE.ROLE_LABEL)),
                     "the About box lists the keyboard shortcuts")
        check_screen(app, "about", faults)
        app.press(ROLE.ROLE_PUSH_BUTTON, "OK", "closing the About box")
        app.wait_for(lambda: not app.find_all(ROLE.ROLE_DIALOG, "ORAVEL"), "the About box closes")

        step = app.at("contact forms")
        app.press(ROLE.ROLE_PUSH_BUTTON, "Contact us", step)
        forms = ["Report a bug", "Ask a question", "Give feedback", "Something else"]
        for form in forms:
            app.find(ROLE.ROLE_PUSH_BUTTON, form, step)
        check_screen(app, "contact-selector", faults)
        for form in forms:
            step = app.at("contact form: " + form)
            app.press(ROLE.ROLE_PUSH_BUTTON, form, step)
            app.wait_for(lambda: not app.find_all(ROLE.ROLE_PUSH_BUTTON, forms[-1]), step)
            check_screen(app, "contact-" + form.replace(" ", "-").lower(), faults)
            app.press(ROLE.ROLE_PUSH_BUTTON, "Back", "back from " + form)
            app.find(ROLE.ROLE_PUSH_BUTTON, forms[-1], "the contact selector again")

    code = run(app, signed_out_screens)
    if code == 0:
        code = arabic_screens(binary, server, artifacts, faults)
    for fault in faults:
        print("FAULT", fault)
    return 1 if code or faults else 0


if __name__ == "__main__":
    sys.exit(main())
