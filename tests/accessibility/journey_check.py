"""A new member's first visit, driven only through the accessibility tree:
sign up, verify the address through the link in the local mailbox, choose a
username, set a display name, and sign out.

usage: journey_check.py APP ARTIFACTS"""

import html
import re
import sys
import tempfile
import urllib.request

import pyatspi

from oravel_a11y import App, StepFailed, do_action

ROLE = pyatspi
EMAIL = "new.member@example.com"
PASSWORD = "Quiet-night-42"
USERNAME = "night_watcher"
DISPLAY_NAME = "Night Watcher"


def type_text(app, role, name, text, step):
    node = app.find(role, name, step)
    node.queryEditableText().setTextContents(text)
    return node


def verification_link(app, step):
    """Opens the drawer's local mailbox and reads the newest verification link."""
    app.press(ROLE.ROLE_PUSH_BUTTON, "Open drawer", step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Local mailbox", step)
    mailbox = app.wait_for(lambda: next((u for u in app.opened_links() if "/mailbox" in u), None), step)
    page = urllib.request.urlopen(mailbox, timeout=10).read().decode("utf-8")
    links = [html.unescape(link) for link in re.findall(r'href="([^"]*mode=verifyEmail[^"]*)"', page)]
    if not links:
        raise StepFailed(step + ": no verification link in the mailbox")
    return links[-1]


def main():
    binary, artifacts = sys.argv[1:3]
    home = tempfile.mkdtemp(prefix="oravel-journey-")
    app = App(binary, home, artifacts, {"LANGUAGE": "en", "LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8"})
    step = "start"
    try:
        app.start()
        step = "sign up"
        app.press(ROLE.ROLE_PUSH_BUTTON, "Show menu", step)
        app.press(ROLE.ROLE_PUSH_BUTTON, "Sign in or sign up", step)
        app.press(ROLE.ROLE_PUSH_BUTTON, "Sign up", step)
        app.find(ROLE.ROLE_LABEL, "Already have an account?", step)
        type_text(app, ROLE.ROLE_TEXT, "Email address", EMAIL, step)
        type_text(app, ROLE.ROLE_PASSWORD_TEXT, "Password", PASSWORD, step)
        app.press(ROLE.ROLE_PUSH_BUTTON, "Sign up", step)
        step = "verify the address"
        app.find(ROLE.ROLE_LABEL, "Verify your email", step, timeout=30)
        link = verification_link(app, step)
        answer = urllib.request.urlopen(link, timeout=10).read().decode("utf-8")
        if 'data-outcome="verified"' not in answer:
            raise StepFailed(step + ": the link did not verify the address")

        step = "choose a username"
        app.find(ROLE.ROLE_LABEL, "Choose a username", step, timeout=30)
        type_text(app, ROLE.ROLE_TEXT, "Username", USERNAME, step)
        app.wait_for(lambda: any(USERNAME in (n.name or "") and "available" in (n.name or "")
                                 for n in app.find_all(ROLE.ROLE_LABEL)), step + ": the name is available")
        app.press(ROLE.ROLE_PUSH_BUTTON, "Select", step)

        step = "set a display name"
        app.find(ROLE.ROLE_LABEL, "@" + USERNAME, step, timeout=30)
        app.press(ROLE.ROLE_PUSH_BUTTON, "Edit: Display name", step)
        type_text(app, ROLE.ROLE_TEXT, "Display name", DISPLAY_NAME, step)
        app.press(ROLE.ROLE_PUSH_BUTTON, "Done: Display name", step)
        app.find(ROLE.ROLE_PUSH_BUTTON, "Edit: Display name", step + ": the change is saved", timeout=30)

        step = "sign out"
        app.press(ROLE.ROLE_PUSH_BUTTON, "Show menu", step)
        app.press(ROLE.ROLE_PUSH_BUTTON, "Sign out", step)
        app.wait_for(lambda: not app.find_all(ROLE.ROLE_PUSH_BUTTON, "Sign out"), step)
        app.press(ROLE.ROLE_PUSH_BUTTON, "Show menu", step)
        app.find(ROLE.ROLE_PUSH_BUTTON, "Sign in or sign up", step + ": the menu offers signing in again")
    except StepFailed as failure:
        shot = app.screenshot("journey-failed-" + step)
        print("FAILED at step %r: %s (screenshot %s)" % (step, failure, shot))
        print(app.tree() if app.root else "(no app on the bus)")
        app.stop()
        return 1
    app.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
