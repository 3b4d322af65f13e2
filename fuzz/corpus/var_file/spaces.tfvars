  k e y	= 	 v 
list = ["a", "b"] 
