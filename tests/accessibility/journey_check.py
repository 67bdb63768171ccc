"""A new member's first visit, driven only through the accessibility tree:
sign up, verify the address through the link in the local mailbox, choose a
username, set a display name, write and publish a story, find it at the top
of the home list, open it, respond to it, and sign out.

usage: journey_check.py APP ARTIFACTS"""

import sys
import tempfile

import pyatspi

from oravel_a11y import (LOCALES, App, Member, Story, StepFailed, open_card, publish_story, respond, run,
                         sign_out, sign_up, top_card, walk)

ROLE = pyatspi
MEMBER = Member("new.member@example.com", "Quiet-night-42", "night_watcher", "Night Watcher")
STORY = Story("Lights over the quarry",
              "the old quarry outside Dorset, UK",
              "12 August 2026, around 10 p.m.",
              "Three amber lights hung over the quarry for ten minutes, then slid away without a sound.")
RESPONSE = "I saw the same lights from the ridge road that night."


def journey(app):
    app.start()
    sign_up(app, MEMBER)

    step = app.at("leave the private profile")
    app.press(ROLE.ROLE_PUSH_BUTTON, "Back", step)
    app.find(ROLE.ROLE_PAGE_TAB, "Posts", step + ": back on the home list, not on a page that no longer applies")

    publish_story(app, STORY)

    step = app.at("find the story at the top of the home list")
    card = top_card(app, STORY.title, step)
    if not any(n.name == MEMBER.display_name for n in walk(card)):
        raise StepFailed(step + ": the card does not name its author " + MEMBER.display_name)

    step = app.at("open the story")
    open_card(app, card, step)

    respond(app, RESPONSE)
    step = app.at("the response is signed by its author")
    app.wait_for(lambda: any(g.name.startswith(MEMBER.display_name + ", ") for g in app.groups()
                             if g.name), step)

    step = app.at("close the story")
    app.press(ROLE.ROLE_PUSH_BUTTON, "Close", step)
    app.find(ROLE.ROLE_PAGE_TAB, "Posts", step)
    sign_out(app)


def main():
    binary, artifacts = sys.argv[1:3]
    home = tempfile.mkdtemp(prefix="oravel-journey-")
    app = App(binary, home, artifacts, LOCALES["en"])
    return run(app, lambda: journey(app))


if __name__ == "__main__":
    sys.exit(main())
