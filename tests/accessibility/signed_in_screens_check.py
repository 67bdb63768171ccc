"""Walks the screens of signed-in members through the accessibility bus
only: the menu, the private profile, my posts, the story and news forms, a
post with its responses, a response's replies, the report and collapse
dialogs and a public profile. Fails on an unnamed control, two different
controls sharing a name, or a control reachable behind a dialog or menu.

usage: signed_in_screens_check.py APP SERVER ARTIFACTS"""

import sys

import pyatspi

from oravel_a11y import (LOCALES, App, Member, Story, StepFailed, check_screen, do_action, fill_story, go_home, open_card,
                         respond, responses_panel, run, sign_in, sign_out, seeded_home, sign_up, top_card, walk)

ROLE = pyatspi
AUTHOR = Member("sky.watcher@example.com", "Amber-lights-7", "sky_watcher", "Sky Watcher")
NEIGHBOUR = Member("ridge.walker@example.com", "Ridge-road-19", "ridge_walker", "Ridge Walker")
STORY = Story("A hum under the lake",
              "the north shore of Lake Bala, Wales",
              "3 March 2026, just before dawn",
              "A low hum rose from the water and the fish all turned the same way for a minute.")


def comment_groups(app, prefix=""):
    """Responses and replies read as groups named by author and date."""
    return [g for g in app.groups()
            if g.name and g.name.startswith(prefix) and any(c.name == "Comment actions" for c in walk(g))]


def comment_menu(app, group, step):
    menu = next((c for c in walk(group) if c.getRole() == ROLE.ROLE_PUSH_BUTTON and c.name == "Comment actions"), None)
    if menu is None:
        raise StepFailed(step + ": %r has no comment actions" % group.name)
    do_action(menu, step)


def author_screens(app, faults):
    step = app.at("private profile")
    check_screen(app, "private-profile", faults)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Back", step)

    step = app.at("menu signed in")
    app.press(ROLE.ROLE_PUSH_BUTTON, "Show menu", step)
    app.find(ROLE.ROLE_PUSH_BUTTON, "Sign out", step)
    app.find(ROLE.ROLE_COMBO_BOX, "Language", step + ": the language drop-down is named by its label")
    check_screen(app, "menu-signed-in", faults)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Profile", step)
    app.find(ROLE.ROLE_LABEL, "@" + AUTHOR.username, step + ": the menu's profile entry opens the profile")
    app.press(ROLE.ROLE_PUSH_BUTTON, "Back", step)

    step = app.at("my posts, none yet")
    app.press(ROLE.ROLE_PAGE_TAB, "My posts", step)
    app.wait_for(lambda: app.labels_containing("You haven't shared anything yet"), step)
    check_screen(app, "my-posts-empty", faults)

    step = app.at("news form")
    app.press(ROLE.ROLE_PUSH_BUTTON, "Share news", step)
    app.find(ROLE.ROLE_LABEL, "Share news", step + ": the news form opens")
    check_screen(app, "news-form", faults)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Close", step)
    app.gone(ROLE.ROLE_PUSH_BUTTON, "Review", step + ": the form closes")

    step = app.at("story form")
    app.press(ROLE.ROLE_PUSH_BUTTON, "Write a story", step)
    app.find(ROLE.ROLE_LABEL, "Share your story", step + ": the story form opens")
    check_screen(app, "story-form-writing", faults)
    fill_story(app, STORY)
    check_screen(app, "story-form-reviewing", faults)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Publish", step)
    app.gone(ROLE.ROLE_LABEL, "Share your story", step + ": the form closes", timeout=30)
    app.wait_for(lambda: any(c.name == STORY.title for c in app.cards()), step + ": my posts shows the story")
    check_screen(app, "my-posts", faults)

    step = app.at("a post with responses")
    app.press(ROLE.ROLE_PAGE_TAB, "Posts", step)
    app.wait_for(lambda: len(app.cards()) > 1, step + ": the home list shows the seeded posts")
    others = [c for c in app.cards() if c.name != STORY.title]
    open_card(app, others[0], step)
    responses_panel(app, step)
    app.wait_for(lambda: comment_groups(app), step + ": the responses load", timeout=30)
    check_screen(app, "post-detail-responses", faults)

    step = app.at("a response's replies")
    opener = app.wait_for(lambda: next((n for n in app.nodes() if n.getRole() in (ROLE.ROLE_PUSH_BUTTON, ROLE.ROLE_LINK)
                                        and (n.name or "").startswith("View ")), None), step + ": a replies link")
    do_action(opener, step)
    app.wait_for(lambda: any((n.name or "") == "Hide replies" for n in app.nodes()), step + ": the replies open",
                 timeout=30)
    check_screen(app, "replies", faults)

    step = app.at("report dialog")
    comment_menu(app, comment_groups(app)[0], step)
    app.find(ROLE.ROLE_PUSH_BUTTON, "Report", step + ": the menu offers a report")
    check_screen(app, "comment-menu", faults)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Report", step)
    app.wait_for(lambda: [d for d in app.find_all(ROLE.ROLE_DIALOG) if d.name in ("Report this response?",
                                                                                  "Report this reply?")],
                 step + ": the dialog is named by its title")
    check_screen(app, "report-dialog", faults)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Cancel", step)
    app.wait_for(lambda: not app.find_all(ROLE.ROLE_DIALOG), step + ": the dialog closes")

    step = app.at("public profile")
    # The author: a link named by the member, with their @username below.
    author = app.wait_for(lambda: next((n for c in app.cards() for n in walk(c) if n.getRole() == ROLE.ROLE_LINK
                                        and n.name and any((k.name or "").startswith("@") for k in walk(n)
                                                           if k is not n)), None),
                          step + ": the post names its author as a link")
    name = author.name
    do_action(author, step)
    app.wait_for(lambda: app.labels_containing(name), step + ": the profile of " + name)
    app.gone(ROLE.ROLE_PUSH_BUTTON, "Show or hide the responses", step + ": the profile page opens")
    check_screen(app, "public-profile", faults)
    go_home(app)


def collapse_screens(app, faults):
    """A neighbour responds to the author's story; the author may hide it."""
    sign_out(app)
    sign_up(app, NEIGHBOUR)
    go_home(app)
    step = app.at("the neighbour responds")
    open_card(app, top_card(app, STORY.title, step), step)
    respond(app, "The fish did that in our pond too.")
    app.press(ROLE.ROLE_PUSH_BUTTON, "Close", step)
    sign_out(app)

    sign_in(app, AUTHOR)
    step = app.at("collapse dialog")
    open_card(app, top_card(app, STORY.title, step), step)
    responses_panel(app, step)
    group = app.wait_for(lambda: next(iter(comment_groups(app, NEIGHBOUR.display_name + ", ")), None),
                         step + ": the neighbour's response is listed", timeout=30)
    comment_menu(app, group, step)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Hide", step)
    app.find(ROLE.ROLE_DIALOG, "Hide this response?", step + ": the dialog is named by its title")
    app.wait_for(lambda: app.find_all(ROLE.ROLE_CHECK_BOX), step + ": the reasons are check boxes")
    check_screen(app, "collapse-dialog", faults)
    app.press(ROLE.ROLE_PUSH_BUTTON, "Cancel", step)
    app.wait_for(lambda: not app.find_all(ROLE.ROLE_DIALOG), step + ": the dialog closes")


def main():
    binary, server, artifacts = sys.argv[1:4]
    home = seeded_home(server, "oravel-a11y-signed-in-", "--posts", "4", "--members", "3",
                       "--responses-per-post", "3", "--replies-per-response", "2")
    app = App(binary, home, artifacts, LOCALES["en"])
    faults = []

    def script():
        app.start()
        sign_up(app, AUTHOR)
        author_screens(app, faults)
        collapse_screens(app, faults)
    code = run(app, script)
    for fault in faults:
        print("FAULT", fault)
    return 1 if code or faults else 0


if __name__ == "__main__":
    sys.exit(main())
