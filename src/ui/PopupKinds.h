#pragma once

#include <memory>
#include <string>

#include "ui/PopupArgs.h"
#include "ui/PopupRegistry.h"

class AbstractPopup;
class MatchingViewBase;
class OchimodoriViewBase;
class DialogOK;
class DialogOKCancel;
class DialogNetError;
class DialogMaintenance;
class DialogBan;
class DialogReview;
class DialogDownLoadComf;
class Intimacy;
class InviteFriend;
class userPresentBoxList;
class userFriendPresentBoxList;
class idol13thGen;
class lotteryInfo;
class gpInfo;
class minChalleInfo;
class highLowInfo;
class lockBoxInfo;
class pictureCardList;
class userSpecialLoginBonus;
class userBirthdayLoginBonus;

// The kinds of popup that the openers of MenuPopup open, each with the
// arguments its opener hands to the popup's setup (the call named in the
// comment). The dialogs of src/ui are registered by src/ui; every other
// kind by the feature that owns the popup, from its folder's
// Register<Folder>Screens. A kind nobody registered opens nothing (the
// opener logs its name and calls nothing).
namespace popup {

// --- Common dialogs (src/ui)
using DialogOK = PopupKind<"DialogOK", ::DialogOK>;
using DialogOKCancel = PopupKind<"DialogOKCancel", ::DialogOKCancel>;
using DialogNetError = PopupKind<"DialogNetError", ::DialogNetError>;
using DialogMaintenance = PopupKind<"DialogMaintenance", ::DialogMaintenance>;
using DialogBan = PopupKind<"DialogBan", ::DialogBan>;
using DialogReview = PopupKind<"DialogReview", ::DialogReview>;
using DialogDownLoadComf = PopupKind<"DialogDownLoadComf", ::DialogDownLoadComf>;

// --- App frame: menu, settings, legal texts, accounts
using MenuMenu = PopupKind<"MenuMenu", AbstractPopup>;
using MenuOption = PopupKind<"MenuOption", AbstractPopup>;
using Support = PopupKind<"Support", AbstractPopup>;
// ShowTerms(url, consent, onYesNo)
using Riyoukiyaku = PopupKind<"Riyoukiyaku", AbstractPopup, std::string, bool, PopupYesNoDelegate>;
using PrivacyPolicy =
    PopupKind<"PrivacyPolicy", AbstractPopup, std::string, bool, PopupYesNoDelegate>;
// ShowTransferEntrance(onFinish)
using AccountTransferEntrance =
    PopupKind<"AccountTransferEntrance", AbstractPopup, AccountTransferFinish>;
// Show(onFinish)
using AccountTransfer = PopupKind<"AccountTransfer", AbstractPopup, AccountTransferFinish>;
// ShowTransferComp(type)
using AccountTransferComp = PopupKind<"AccountTransferComp", AbstractPopup, AccountTransferType>;
using AccountRegistration = PopupKind<"AccountRegistration", AbstractPopup>;
// ShowEntrance()
using AccountRegistrationEntrance = PopupKind<"AccountRegistrationEntrance", AbstractPopup>;
// ShowComp(type, unResgist, onOkCancel)
using AccountRegistrationComp = PopupKind<"AccountRegistrationComp", AbstractPopup,
                                          AccountRegistrationType, bool, PopupOkCancelDelegate>;
using AccountChangeName = PopupKind<"AccountChangeName", AbstractPopup>;
// Show(onOkCancel) / Show(onOkCancel) / Show(onOk)
using DialogAccountClear = PopupKind<"DialogAccountClear", AbstractPopup, PopupOkCancelDelegate>;
using DialogAccountClearConfirm =
    PopupKind<"DialogAccountClearConfirm", AbstractPopup, PopupOkCancelDelegate>;
using DialogAccountClearComp = PopupKind<"DialogAccountClearComp", AbstractPopup, PopupOkDelegate>;

// --- Home hub
// Show(onOK) / ShowSpecialLoginBonus(special, onOK) / ShowBirthDayLoginBonus(birthday, onOK)
using LoginBonus = PopupKind<"LoginBonus", AbstractPopup, PopupOkDelegate>;
using ComeBackLoginBonus = PopupKind<"ComeBackLoginBonus", AbstractPopup, PopupOkDelegate>;
using SpecialLoginBonus = PopupKind<"SpecialLoginBonus", AbstractPopup,
                                    std::shared_ptr<userSpecialLoginBonus>, PopupOkDelegate>;
using BirthDayLoginBonus = PopupKind<"BirthDayLoginBonus", AbstractPopup,
                                     std::shared_ptr<userBirthdayLoginBonus>, PopupOkDelegate>;
using SubscriptionLoginBonus = PopupKind<"SubscriptionLoginBonus", AbstractPopup, PopupOkDelegate>;
// Show(onOK): the list; Show(false, title, body, imgUrl, dispDt): one notice
using Notice = PopupKind<"Notice", AbstractPopup, PopupOkDelegate>;
using NoticeDetail =
    PopupKind<"NoticeDetail", AbstractPopup, std::string, std::string, std::string, std::string>;
using EventNotice = PopupKind<"EventNotice", AbstractPopup, PopupOkDelegate>;
using EventNoticeDetail = PopupKind<"EventNoticeDetail", AbstractPopup, std::string, std::string,
                                    std::string, std::string>;
// ShowPresentBox(userPresentBoxList, userFriendPresentBoxList, isChecke)
using PresentBox = PopupKind<"PresentBox", AbstractPopup, std::shared_ptr<userPresentBoxList>,
                             std::shared_ptr<userFriendPresentBoxList>, bool>;
using Mission = PopupKind<"Mission", AbstractPopup>;
// ShowPelmanism(remainDayCnt, noticeId, remainOpenCnt, pictureCardList)
using PelmanismSmall =
    PopupKind<"PelmanismSmall", AbstractPopup, int, int, int, std::shared_ptr<pictureCardList>>;
using PelmanismLarge =
    PopupKind<"PelmanismLarge", AbstractPopup, int, int, int, std::shared_ptr<pictureCardList>>;
// ShowLottery(lotteryInfo) / ShowResult(lotteryInfo)
using Lottery = PopupKind<"Lottery", AbstractPopup, std::shared_ptr<lotteryInfo>>;
using LotteryResult = PopupKind<"LotteryResult", AbstractPopup, std::shared_ptr<lotteryInfo>>;
// ShowChallenge(minChalleInfo)
using Challenge = PopupKind<"Challenge", AbstractPopup, std::shared_ptr<minChalleInfo>>;
// ShowLockBox(lockBoxInfo)
using LockBox = PopupKind<"LockBox", AbstractPopup, std::shared_ptr<lockBoxInfo>>;
// ShowGrandPrix(gpInfo)
using GrandPrix = PopupKind<"GrandPrix", AbstractPopup, std::shared_ptr<gpInfo>>;
// ShowHighAndLow(highLowInfo)
using HighAndLow = PopupKind<"HighAndLow", AbstractPopup, std::shared_ptr<highLowInfo>>;
// ShowSpecialEvent(idol13thGen)
using SpecialEvent = PopupKind<"SpecialEvent", AbstractPopup, std::shared_ptr<idol13thGen>>;

// --- Collection, shop, profile and social
using SyutampSelect = PopupKind<"SyutampSelect", AbstractPopup>;
using CyalumeSelect = PopupKind<"CyalumeSelect", AbstractPopup>;
using GachaDiaInfo = PopupKind<"GachaDiaInfo", AbstractPopup>;
// Show(befCardId, aftCradId, onFinish)
using CardEvolution = PopupKind<"CardEvolution", AbstractPopup, int, int, PopupDoneDelegate>;
// SetData()
using Profile = PopupKind<"Profile", AbstractPopup>;
using Ranking = PopupKind<"Ranking", AbstractPopup>;
using SyougouSelect = PopupKind<"SyougouSelect", AbstractPopup>;
using IconSelect = PopupKind<"IconSelect", AbstractPopup>;
using Record = PopupKind<"Record", AbstractPopup>;
// Show(onFinish)
using RecordHistory = PopupKind<"RecordHistory", AbstractPopup, PopupDoneDelegate>;
// Show(onOK)
using GetSyougou = PopupKind<"GetSyougou", AbstractPopup, PopupOkDelegate>;
// Show()
using Message = PopupKind<"Message", AbstractPopup>;
using FriendMenu = PopupKind<"FriendMenu", AbstractPopup>;
// Show(friend, onFinish)
using DialogFriendInvitation = PopupKind<"DialogFriendInvitation", AbstractPopup,
                                         std::shared_ptr<InviteFriend>, PopupDoneDelegate>;
// ShowIntimacyIncentive(intimacy, memberId)
using IntimacyIncentive =
    PopupKind<"IntimacyIncentive", AbstractPopup, std::shared_ptr<Intimacy>, int>;
// Show(playerName, onOkCancel)
using FriendRelease = PopupKind<"FriendRelease", AbstractPopup, std::string, PopupOkCancelDelegate>;
using DebugSelectorPopup = PopupKind<"DebugSelectorPopup", AbstractPopup>;

// --- Online match views (src/ingame)
using MatchingView = PopupKind<"MatchingView", MatchingViewBase>;
using OchimodoriView = PopupKind<"OchimodoriView", OchimodoriViewBase>;

}  // namespace popup
