#include <stdio.h>

/* The flat , hard cap was small , but he thrust it to the back of his head . */
int f1(void) { return 1; } // `` Tie him up '' .
/* `` Hell with it '' .
   Before they could guess his intention Rankin stepped forward and swung the guard's own gun against the uncovered head , hard . */ static const char *s3 = "Before they could guess his in";
/* The man went over without sound , falling to the bare floor . */
int f5(void) { return 5; } // Barton said harshly , `` Why did you do that '' ? ?
/* Rankin sneered at him .
   `` What did you want me to do , kiss him ? ? */ static const char *s7 = "`` What did you want me to do ";
/* He dumped me in solitary twice '' . */
int f9(void) { return 9; } // Barton caught the lighter man's shoulder and swung him around .
/* `` Let's get one thing straight , you and me .
   The only reason we brought you was to get Miller out . */ static const char *s11 = "The only reason we brought you";
/* If you ever try anything without my orders I'll kill you '' . */
int f13(void) { return 13; } // Fred Rankin looked at him .
/* It seemed to Barton that the green eyes mocked him , the thin-lipped smile held insolence , but he had no time to waste now .
   `` Come on . */ static const char *s15 = "`` Come on .";
/* Let's move '' . */
int f17(void) { return 17; } // They filed out through the guard-room door , into the paved square .
/* There were three other men within this prison whom Barton would have liked to liberate , but they were in other cell blocks .
   There was no chance . */ static const char *s19 = "There was no chance .";
/* They moved slowly , toward the main gate , following the wall . */
int f21(void) { return 21; } // There was no moon .
/* They had chosen this night purposely .
   They reached the guard house without alerting the men on the walls above , and Powers slipped through the door . */ static const char *s23 = "They reached the guard house w";
/* Two men were on duty inside , playing pinochle , relaxed . */
int f25(void) { return 25; } // They looked up in surprise as Powers came in .
/* `` What are you doing out of the block '' ? ?
   `` It's Curtiss '' , he said , naming the man Rankin had hit . */ static const char *s27 = "`` It's Curtiss '' , he said ,";
/* `` I've got to have help '' . */
int f29(void) { return 29; } // They stared at him .
/* The sergeant in charge climbed to his feet .
   `` What's wrong with him '' ? ? */ static const char *s31 = "`` What's wrong with him '' ? ";
/* `` He's having some kind of a fit '' . */
int f33(void) { return 33; } // The sergeant turned to the door .
/* As he passed through it Barton shoved his gun against the man's side .
   `` One sound and you're dead '' . */ static const char *s35 = "`` One sound and you're dead '";
/* The sergeant froze . */
int f37(void) { return 37; } // Powers had not followed .
/* Powers was covering the remaining guard .
   The man half-reached for the cord of the alarm bell . */ static const char *s39 = "The man half-reached for the c";
/* Powers knocked his arm aside . */
int f41(void) { return 41; } // Deliberately , with none of Rankin's viciousness , he laid the barrel of his gun alongside the guard's head .
/* They were free .
   Even Barton could not quite believe it . */ static const char *s43 = "Even Barton could not quite be";
/* It had gone without a hitch . */
int f45(void) { return 45; } // They slid through the wicket in the big gate , ghosted across the dark ground .
/* Five minutes later they reached the horses .
   Barton was relieved to see that Carl Dill and Emmett Foster had brought extra mounts . */ static const char *s47 = "Barton was relieved to see tha";
/* He had been worried that with Miller and Rankin added to the escape party they would be short . */
int f49(void) { return 49; } // No one hurried .
/* They walked the horses , heading along the river , Barton and Emmett Foster in the lead , seven men riding quietly through the night .
   The only thing which would have attracted attention was that two wore the uniform of prison guards , three the striped suits of convicts . */ static const char *s51 = "The only thing which would hav";
/* Five miles . */
int f53(void) { return 53; } // In a small grove against the river they halted , turning deep into the protection of the trees .
/* Foster had brought extra clothing also .
   A good man , Emmett . */ static const char *s55 = "A good man , Emmett .";
/* He had been one of the original Night Riders , one who had escaped the trial . */
int f57(void) { return 57; } // It was to him that Barton had sent Carl Dill on Dill's release from the prison .
/* Clyde Miller was crying softly to himself , shedding his striped suit and fumbling into the nondescript butternut pants , the worn brown shirt .
   Kid Boyd was unusually silent , Rankin watchful , a few paces apart . */ static const char *s59 = "Kid Boyd was unusually silent ";
/* Barton finished his dressing and extended his hand to Powers . */
int f61(void) { return 61; } // `` I won't even try to thank you '' .
/* The ex-prison guard was embarrassed .
   He said in a studied voice , `` I didn't do it for you . */ static const char *s63 = "He said in a studied voice , `";
/* I did it for the valley . */
int f65(void) { return 65; } // You're the only man the Night Riders will follow .
/* We've been starving and I don't like to starve '' .
   Barton turned away , his eyes falling upon Rankin beside his horse . */ static const char *s67 = "Barton turned away , his eyes ";
/* `` Good luck '' . */
int f69(void) { return 69; } // The murderer lifted his head .
/* `` Meaning you want me to ride out '' ? ?
   `` You aren't one of us . */ static const char *s71 = "`` You aren't one of us .";
/* There's nothing for you here '' . */
int f73(void) { return 73; } // `` I got no place to go '' .
/* Barton hesitated .
   He did not trust Rankin , his violent temper , his killer instinct . */ static const char *s75 = "He did not trust Rankin , his ";
/* But ten years in prison had taught him realities . */
int f77(void) { return 77; } // They were in a fight , outweighed in both numbers and money .
/* It was all right to put a bunch of ranchers onto horses , to call them Night Riders , to set out to attack the largest mining combination the country had ever seen if all they wanted was adventure .
   But if they really hoped to succeed they needed professionals , men who knew how to use a gun against men , who would match the killers on the other side . */ static const char *s79 = "But if they really hoped to su";
/* `` Your choice '' , he said briefly , and turned to Kid Boyd . */
int f81(void) { return 81; } // `` Bury those uniforms so they won't be found '' .
/* Then Barton touched Carl Dill's arm and moved off , up the river bank .
   He wanted a careful , uninterrupted report from Dill on the conditions in the valley . */ static const char *s83 = "He wanted a careful , uninterr";
/* They squatted on their heels in the deep mud and Dill found a cigar in his breast pocket , passing it over silently . */
int f85(void) { return 85; } // He too knew the agony of going for weeks , sometimes months without the solace of tobacco .
/* Mitchell Barton drew in the fragrance deeply , letting the smoke lie warm and soothing in his throat for a moment before he exhaled .
   Through the gloom he could not see the man beside him clearly but he knew him thoroughly . */ static const char *s87 = "Through the gloom he could not";
/* For his first five years in prison , they had shared a cell . */
int f89(void) { return 89; } // Carl Dill was neither a rancher nor a valley man .
/* He had been the auditor for the mining syndicate , and he had stolen fifty thousand dollars of the syndicate's money .
   He had done time for the theft . */ static const char *s91 = "He had done time for the theft";
/* The one thing they had in common was their hatred . */
int f93(void) { return 93; } // Both hated Donald Kruger .
/* It had drawn them together , and since his release from prison Dill had worked tirelessly to effect this night's escape .
   He said now , `` I've got the perfect headquarters set up . */ static const char *s95 = "He said now , `` I've got the ";
/* The old Haskell mine '' . */
int f97(void) { return 97; } // Mitch Barton knew the place .
/* Twenty years before a group of Easterners had bought out the Haskell claims in the rocky hills south of Grass Valley .
   They had spent a million dollars , carving in a road , putting up buildings , drilling their haulage tunnel . */ static const char *s99 = "They had spent a million dolla";
/* Then the vein had petered out and the whole project had been abandoned . */
int f101(void) { return 101; } // `` The road's washed badly '' , said Dill , `` but there's a trail you can get over with a horse .
/* A company of cavalry couldn't come in there if two men were guarding that trail '' .
   Barton nodded . */ static const char *s103 = "Barton nodded .";
/* `` How do the valley people feel '' ? ? */
int f105(void) { return 105; } // `` As mad as ever .
/* But Kruger's men keep them off balance , and they don't trust me .
   I'm an outsider . */ static const char *s107 = "I'm an outsider .";
/* When they learn you're in the hills though , they'll rally , don't worry about that '' . */
int f109(void) { return 109; } // Barton waited for a long moment , then asked the question which lay always uppermost in his mind .
/* `` My boy .
   Did you find him '' ? ? */ static const char *s111 = "Did you find him '' ? ?";
/* Dill was silent as if he hated to answer , and Barton had a cold , sick feeling of apprehension . */
int f113(void) { return 113; } // `` He's in Morgan's Ferry '' .
/* Barton half-straightened in surprise .
   `` What's he doing there '' ? ? */ static const char *s115 = "`` What's he doing there '' ? ";
/* Again Dill hesitated . */
int f117(void) { return 117; } // `` Dealing faro '' .
/* `` Dealing faro ? ?
   How come '' ? ? */ static const char *s119 = "How come '' ? ?";
/* `` Your sister-in-law has the faro bank in Cap Ayres' saloon '' . */
int f121(void) { return 121; } // Barton cursed under his breath .
/* After another long pause he asked , `` How many people know who they are '' ? ?
   `` Everyone . */ static const char *s123 = "`` Everyone .";
/* Your cousin Finley saw to that . */
int f125(void) { return 125; } // He's quite a rat , you know .
/* He sold out to Kruger's men .
   He's informed them of everything you've ever written him . */ static const char *s127 = "He's informed them of everythi";
/* He wants your ranch '' . */
int f129(void) { return 129; } // Barton stood up .
/* He said tensely , `` All right .
   Let's go get the boy '' . */ static const char *s131 = "Let's go get the boy '' .";
/* Dill had come up also . */
int f133(void) { return 133; } // `` I was afraid of this .
/* I almost didn't tell you '' .
   `` If you hadn't I'd have killed you '' . */ static const char *s135 = "`` If you hadn't I'd have kill";
/* Dill's voice tightened . */
int f137(void) { return 137; } // `` But you can't ride into the Ferry .
/* That's what they'll expect you to do .
   They'll be there waiting for you . */ static const char *s139 = "They'll be there waiting for y";
/* I understand how you feel about the child . */
int f141(void) { return 141; } // ''
/* `` The hell you do '' .
   Barton's voice was rougher than Dill had ever heard it . */ static const char *s143 = "Barton's voice was rougher tha";
/* `` I never saw him . */
int f145(void) { return 145; } // My wife died in childbirth after I was sent away .
/* `` I can't leave him there .
   Donald Kruger would like nothing better than to hold him as hostage , and I wouldn't entrust a snake to his tender care . */ static const char *s147 = "Donald Kruger would like nothi";
/* I've got to get the boy . */
int f149(void) { return 149; } // Let's ride '' .
/* Chapter two
   Barton's men cut the telegraph wires in half a dozen places , carrying away whole sections to make repairs more difficult . */ static const char *s151 = "Barton's men cut the telegraph";
/* It was over an hour before their escape was discovered , but still the news that Barton was free flashed across the central portion of the state . */
int f153(void) { return 153; } // It reached Donald Kruger in his massive home in Burlingame .
/* It reached the mines at North San Juan and Bloomfield .
   It brought men out of bed and sent them into hurried conferences . */ static const char *s155 = "It brought men out of bed and ";
/* For everyone involved knew that the whole valley was a powder keg , and Mitchell Barton the fuse which could send it into explosive violence . */
int f157(void) { return 157; } // Creighton Hague sat in his office above the Ione pit .
/* The office was of logs , four rooms , each heated by an iron stove .
   The building was dwarfed by the scene outside . */ static const char *s159 = "The building was dwarfed by th";
/* There a dozen giant monitors played their seventy-five-foot jets of water against the huge seam of tertiary gravel which was the mountainside . */
int f161(void) { return 161; } // 
