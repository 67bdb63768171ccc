"""Walks the app's screens through the accessibility bus only, and fails on
an unnamed control, two different controls sharing a name, a tab that is not
a page tab, or a link in a text that is not exposed as a link.

usage: screens_check.py APP SERVER ARTIFACTS"""

import os
import subprocess
import sys
import tempfile

import pyatspi

from oravel_a11y import App, StepFailed, audit, do_action

ROLE = pyatspi


def seed(server, home):
    data = os.path.join(home, "data", "Oravel", "Oravel", "backend")
    subprocess.run([server, "seed", "--data", data, "--posts", "6", "--members", "4"],
                   check=True, stdout=subprocess.DEVNULL)


def check_screen(app, screen, faults):
    faults += audit(app, screen)
    app.screenshot(screen)


def main():
    binary, server, artifacts = sys.argv[1:4]
    home = tempfile.mkdtemp(prefix="oravel-a11y-")
    seed(server, home)
    app = App(binary, home, artifacts, {"LANGUAGE": "en", "LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8"})
    faults = []
    step = "start"
    try:
        app.start()
        step = "home list"
        app.find(ROLE.ROLE_PAGE_TAB, "Posts", "the Posts tab is a page tab")
        app.find(ROLE.ROLE_PAGE_TAB, "My posts", "the My posts tab is a page tab")
        app.wait_for(lambda: any(n.name.startswith("https://") for n in app.find_all(ROLE.ROLE_LINK)),
                     "web links in the post texts are links")
        app.wait_for(lambda: any(n.name.startswith("@") for n in app.find_all(ROLE.ROLE_LINK)),
                     "member tags in the post texts are links")
        check_screen(app, "home", faults)

        step = "following a web link in a post"
        link = next(n for n in app.find_all(ROLE.ROLE_LINK) if n.name.startswith("https://") and n.name[-1].isalnum())
        address = link.name
        do_action(link, step)
        app.wait_for(lambda: address in app.opened_links(), step)

        step = "opening a post from its card"
        cards = [n for n in app.find_all(ROLE.ROLE_PANEL) + app.find_all(ROLE.ROLE_GROUPING) if n.name]
        if not cards:
            raise StepFailed("post cards are groups named by their titles")
        title = cards[0].name
        do_action(cards[0], step)
        app.find(ROLE.ROLE_PUSH_BUTTON, "Close", step)
        app.find(ROLE.ROLE_PUSH_BUTTON, "Show or hide the responses", "the post page's response panel")
        check_screen(app, "post-detail", faults)
        app.press(ROLE.ROLE_PUSH_BUTTON, "Close", "closing the post")
        app.find(ROLE.ROLE_PAGE_TAB, "Posts", "the home list again")

        step = "my posts tab"
        app.press(ROLE.ROLE_PAGE_TAB, "My posts", step)
        app.find(ROLE.ROLE_LABEL, "Sign in to see your posts.", step)
        check_screen(app, "my-posts", faults)
        app.press(ROLE.ROLE_PAGE_TAB, "Posts", "back to the Posts tab")

        step = "menu"
        app.press(ROLE.ROLE_PUSH_BUTTON, "Show menu", step)
        app.find(ROLE.ROLE_PUSH_BUTTON, "Sign in or sign up", step)
        check_screen(app, "menu", faults)

        step = "sign in"
        app.press(ROLE.ROLE_PUSH_BUTTON, "Sign in or sign up", step)
        app.find(ROLE.ROLE_PASSWORD_TEXT, "Password", step)
        check_screen(app, "sign-in", faults)
        step = "sign up"
        app.press(ROLE.ROLE_PUSH_BUTTON, "Sign up", step)
        app.find(ROLE.ROLE_LABEL, "Already have an account?", step)
        check_screen(app, "sign-up", faults)
        app.press(ROLE.ROLE_PUSH_BUTTON, "Back", "back from signing in")

        step = "drawer"
        app.press(ROLE.ROLE_PUSH_BUTTON, "Open drawer", step)
        app.find(ROLE.ROLE_PUSH_BUTTON, "Contact us", step)
        check_screen(app, "drawer", faults)

        step = "about box"
        app.press(ROLE.ROLE_PUSH_BUTTON, "About", step)
        app.find(ROLE.ROLE_DIALOG, "ORAVEL", "the About box is a dialog named by its title")
        app.wait_for(lambda: any("Ctrl+N" in (n.name or "") for n in app.find_all(ROLE.ROLE_LABEL)),
                     "the About box lists the keyboard shortcuts")
        check_screen(app, "about", faults)
        app.press(ROLE.ROLE_PUSH_BUTTON, "OK", "closing the About box")
        app.wait_for(lambda: not app.find_all(ROLE.ROLE_DIALOG, "ORAVEL"), "the About box closes")

        step = "contact forms"
        app.press(ROLE.ROLE_PUSH_BUTTON, "Contact us", step)
        forms = ["Report a bug", "Ask a question", "Give feedback", "Something else"]
        for form in forms:
            app.find(ROLE.ROLE_PUSH_BUTTON, form, step)
        check_screen(app, "contact-selector", faults)
        for form in forms:
            step = "contact form: " + form
            app.press(ROLE.ROLE_PUSH_BUTTON, form, step)
            app.wait_for(lambda: not app.find_all(ROLE.ROLE_PUSH_BUTTON, forms[-1]), step)
            check_screen(app, "contact-" + form.replace(" ", "-").lower(), faults)
            app.press(ROLE.ROLE_PUSH_BUTTON, "Back", "back from " + form)
            app.find(ROLE.ROLE_PUSH_BUTTON, forms[-1], "the contact selector again")
    except StepFailed as failure:
        shot = app.screenshot("failed-" + step)
        print("FAILED at step %r: %s (screenshot %s)" % (step, failure, shot))
        print(app.tree() if app.root else "(no app on the bus)")
        app.stop()
        return 1
    code = app.stop()
    for fault in faults:
        print("FAULT", fault)
    if code not in (0, -15):
        print("the app exited with %s" % code)
        return 1
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
